#pragma once
// One row of the table `make bench` prints at the end: what was measured, its
// figure, the baseline measured in the same run, their ratio, the target and
// whether the ratio meets it. Each program hands its rows to
// scripts/run-benchmarks.sh through the file named by ZV_BENCH_ROWS (tab
// separated, one row a line) and also prints them with its own output.

#include <filesystem>
#include <initializer_list>
#include <string>

namespace zv::bench {

class PairedRounds;

class Target {
public:
    static Target AtMost(double limit) { return Target(Kind::AtMost, limit); }
    static Target Below(double limit) { return Target(Kind::Below, limit); }
    // For figures shown beside the targets, to explain them.
    static Target None() { return Target(Kind::None, 0); }

    std::string Text() const;
    // "PASS", "MISS", or "info" for a row without a target.
    std::string Verdict(double ratio) const;

private:
    enum class Kind { AtMost, Below, None };
    Target(Kind kind, double limit) : kind_(kind), limit_(limit) {}
    Kind kind_;
    double limit_;
};

struct TableRow {
    int Order = 0;         // the row's place in the table
    std::string What;      // names the work and its baseline
    std::string Measured;  // figure with its unit
    std::string Baseline;  // figure with its unit
    double Ratio = 0;
    Target Goal = Target::None();
};

void ReportRow(const TableRow& row);
// The row of rounds timed in seconds, shown as milliseconds.
void ReportMilliseconds(int order, std::string what, const PairedRounds& rounds, Target goal);

std::string Milliseconds(double seconds);
std::string Nanoseconds(double seconds);
std::string Mebibytes(double bytes);

// A folder of this run's own under the temporary folder, made on the way:
// "<name>-<process id>/" (ends in "/").
std::string RunFolder(const std::string& name);

// Google Benchmark's usual main, for programs whose benchmarks report rows.
int RunBenchmarks(int argc, char** argv);
// The same, then the folders the benchmarks wrote in are removed.
int RunBenchmarks(int argc, char** argv, std::initializer_list<std::filesystem::path> folders);

}  // namespace zv::bench
