#include "bench/common/BenchRows.h"

#include "bench/common/PairedRounds.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace zv::bench {
namespace {

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Tabs and line breaks would split the row in the table file.
std::string Cell(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

std::string Target::Text() const {
    switch (kind_) {
        case Kind::AtMost: return Format("<= %g", limit_);
        case Kind::Below: return Format("< %g", limit_);
        case Kind::None: break;
    }
    return "-";
}

// Judges the unrounded ratio: 3.004 against at most 3 is a MISS although the row prints 3.00.
std::string Target::Verdict(double ratio) const {
    switch (kind_) {
        case Kind::AtMost: return ratio <= limit_ ? "PASS" : "MISS";
        case Kind::Below: return ratio < limit_ ? "PASS" : "MISS";
        case Kind::None: break;
    }
    return "info";
}

void ReportRow(const TableRow& row) {
    const std::string ratio = Format("%.2f", row.Ratio);
    const std::string line = std::to_string(row.Order) + "\t" + Cell(row.What) + "\t" + Cell(row.Measured) + "\t" +
                             Cell(row.Baseline) + "\t" + ratio + "\t" + row.Goal.Text() + "\t" +
                             row.Goal.Verdict(row.Ratio) + "\n";
    std::printf("row: %s", line.c_str());
    std::fflush(stdout);
    // Opened for appending, so rows of earlier programs stay. If the file can't be opened, the row
    // still stands in the printed output.
    if (const char* path = std::getenv("ZV_BENCH_ROWS"); path && *path) {
        if (FILE* out = std::fopen(path, "a")) {
            std::fputs(line.c_str(), out);
            std::fclose(out);
        }
    }
}

std::string Milliseconds(double seconds) { return Format("%.2f ms", seconds * 1e3); }
std::string Nanoseconds(double seconds) { return Format("%.1f ns", seconds * 1e9); }
std::string Mebibytes(double bytes) { return Format("%.1f MiB", bytes / (1024.0 * 1024.0)); }

int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows; a leftover one ends the program before anything
    // is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

std::string RunFolder(const std::string& name) {
    const auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path.string() + "/";
}

int RunBenchmarks(int argc, char** argv, std::initializer_list<std::filesystem::path> folders) {
    const int result = RunBenchmarks(argc, argv);
    std::error_code ignored;
    for (const std::filesystem::path& folder : folders) std::filesystem::remove_all(folder, ignored);
    return result;
}

void ReportMilliseconds(int order, std::string what, const PairedRounds& rounds, Target goal) {
    ReportRow({order, std::move(what), Milliseconds(rounds.MedianMeasured()), Milliseconds(rounds.MedianBaseline()),
               rounds.MedianRatio(), goal});
}

}  // namespace zv::bench
