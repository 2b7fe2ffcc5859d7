/*
 * Reads the clocks and gathers the rounds' times, which are reduced to medians only when asked
 * for.
 */
#include "bench/common/PairedRounds.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace zv::bench {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Takes a copy because nth_element reorders it; the stored rounds keep their order.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    const double upper = *middle;
    // With an even count the lower middle value is the largest left of middle: 4, 1, 3, 2 gives 3
    // and 2, so 2.5.
    const double lower = *std::max_element(values.begin(), middle);
    return (lower + upper) / 2;
}

void PairedRounds::Add(double measured, double baseline) {
    measured_.push_back(measured);
    baseline_.push_back(baseline);
    // A baseline too short for the clock gives no ratio, so there may be fewer ratios than rounds.
    if (baseline > 0) ratios_.push_back(measured / baseline);
}

double PairedRounds::MedianMeasured() const { return Median(measured_); }
double PairedRounds::MedianBaseline() const { return Median(baseline_); }
double PairedRounds::MedianRatio() const { return Median(ratios_); }

}  // namespace zv::bench
