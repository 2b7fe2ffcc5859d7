#pragma once
// Figures that hold on a shared, noisy machine: every round times the
// measured work and its baseline back to back, so a change of load hits
// both, and the medians keep single stalls out.

#include <vector>

namespace zv::bench {

// Seconds of CPU time of the calling thread: for work that runs entirely in
// this thread and touches no disk.
double ThreadCpuSeconds();
// Seconds of wall-clock time: for work that waits for the disk or for
// another process.
double WallSeconds();

class PairedRounds {
public:
    void Add(double measured, double baseline);
    int Count() const { return static_cast<int>(measured_.size()); }
    double MedianMeasured() const;
    double MedianBaseline() const;
    // The median of the rounds' own ratios.
    double MedianRatio() const;

private:
    std::vector<double> measured_, baseline_, ratios_;
};

double Median(std::vector<double> values);

}  // namespace zv::bench
