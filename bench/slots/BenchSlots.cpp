// How the plan file's two hot paths scale to a large plan file: the slot
// collection that every refresh runs over every plan line, and the sort plus
// save that follows every closing of the entry dialog. Each is set against a
// floor that does only the unavoidable work (finding the colons; moving the
// same bytes through plain file I/O), and the ratios are printed at the end.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/texts/CodePage932.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/NumberText.h"
#include "platform/texts/StringList.h"
#include "schedule/PlanFile.h"
#include "schedule/PlanLine.h"
#include "schedule/Slots.h"

namespace {

constexpr int kLines = 100000;
constexpr zv::TDateTime kFirstDay = 38000;  // the plans spread over about three years from here
constexpr int kDaySpan = 1100;
constexpr zv::TDateTime kTarget = kFirstDay + kDaySpan / 2;

// Plan lines as the entry dialog writes them, in random order: Japanese and
// ASCII texts, mostly no lead days, some with a countdown.
const zv::StringList& Plans() {
    static const zv::StringList plans = [] {
        const std::vector<std::string> texts = {zv::Sjis("会議"), zv::Sjis("歯医者 15時"), "Team meeting",
                                                zv::Sjis("誕生日のプレゼントを買う"), "gym",
                                                zv::Sjis("請求書の支払い（電気・ガス）")};
        std::mt19937 random(20060218);
        std::uniform_int_distribution<int> day(0, kDaySpan - 1), lead(0, 9), text(0, 5);
        zv::StringList list;
        for (int i = 0; i < kLines; ++i) {
            const int leadDays = lead(random) < 7 ? 0 : lead(random);
            list.Add(zv::IntToStr(static_cast<std::int64_t>(kFirstDay) + day(random)) + ":" +
                     zv::IntToStr(leadDays) + ":" + texts[static_cast<std::size_t>(text(random))] + ":");
        }
        return list;
    }();
    return plans;
}

void PerLine(benchmark::State& state) {
    state.counters["per_line"] =
        benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CollectSlots(benchmark::State& state) {
    const zv::StringList& plans = Plans();
    zv::StringList slot1, slot2;
    for (auto _ : state) {
        zv::CollectSlots(plans, kTarget, kTarget + 1, slot1, slot2);
        benchmark::DoNotOptimize(slot1.Count() + slot2.Count());
    }
    state.counters["slot_texts"] = slot1.Count() + slot2.Count();
    PerLine(state);
}

// The floor: only the first three colons of each line are found.
void BM_ColonScan(benchmark::State& state) {
    const zv::StringList& plans = Plans();
    for (auto _ : state) {
        std::size_t sum = 0;
        for (const std::string& line : plans.Items()) {
            std::size_t found = 0;
            for (std::size_t at = 0; at < line.size() && found < 3; ++at) {
                if (line[at] == ':') {
                    sum += at;
                    ++found;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    PerLine(state);
}

// For comparison: the full reader, which builds the record's three strings.
void BM_SplitPlanLine(benchmark::State& state) {
    const zv::StringList& plans = Plans();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& line : plans.Items()) sum += zv::SplitPlanLine(line).DayNumber;
        benchmark::DoNotOptimize(sum);
    }
    PerLine(state);
}

std::string Folder() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("zv-bench-slots-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

// The save alone, of a list that is already sorted, to show the sort's share.
void BM_SavePlanSorted(benchmark::State& state) {
    zv::SetTodayForTesting([] { return kFirstDay; });
    const std::string folder = Folder();
    zv::StringList sorted;
    sorted.Assign(Plans());
    sorted.Sort();
    for (auto _ : state) {
        state.PauseTiming();
        zv::StringList plans;
        plans.Assign(sorted);
        state.ResumeTiming();
        zv::SavePlan(plans, 30, folder);
    }
    zv::SetTodayForTesting(nullptr);
    PerLine(state);
}

void BM_SortAndSavePlan(benchmark::State& state) {
    // Nothing is old enough to be purged, so every iteration writes all lines.
    zv::SetTodayForTesting([] { return kFirstDay; });
    const std::string folder = Folder();
    for (auto _ : state) {
        state.PauseTiming();
        zv::StringList plans;
        plans.Assign(Plans());
        state.ResumeTiming();
        plans.Sort();
        zv::SavePlan(plans, 30, folder);
    }
    zv::SetTodayForTesting(nullptr);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(folder + "Plan.txt"));
    PerLine(state);
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return bytes;
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    std::fclose(in);
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes, bool sync) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fflush(out);
    if (sync) fsync(fileno(out));
    std::fclose(out);
}

// The floor of the save: the same file read and written back as bytes.
void PlainByteIO(benchmark::State& state, bool sync) {
    const std::string folder = Folder();
    {
        zv::StringList plans;
        plans.Assign(Plans());
        plans.Sort();
        zv::SetTodayForTesting([] { return kFirstDay; });
        zv::SavePlan(plans, 30, folder);
        zv::SetTodayForTesting(nullptr);
    }
    for (auto _ : state) {
        const std::string bytes = ReadBytes(folder + "Plan.txt");
        WriteBytes(folder + "Copy.txt", bytes, sync);
        benchmark::DoNotOptimize(bytes.size());
    }
    PerLine(state);
}

void BM_PlainByteIO(benchmark::State& state) { PlainByteIO(state, false); }
void BM_PlainByteIOWithSync(benchmark::State& state) { PlainByteIO(state, true); }

BENCHMARK(BM_CollectSlots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColonScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitPlanLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAndSavePlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlanSorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainByteIO)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainByteIOWithSync)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median, reported after the single runs, wins.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                times[run.run_name.str()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
    struct Times {
        double real = 0, cpu = 0;
    };
    std::map<std::string, Times> times;
};

void PrintRatio(const RatioReporter& reporter, const char* what, const std::string& top, const std::string& floor) {
    const auto a = reporter.times.find(top), b = reporter.times.find(floor);
    if (a == reporter.times.end() || b == reporter.times.end()) return;
    if (b->second.real <= 0 || b->second.cpu <= 0) return;
    // Both, because the machine may be shared: CPU time is steadier, real time
    // includes the waits for the disk.
    std::printf("%-46s %7.2f x real  %7.2f x CPU   (%s / %s)\n", what, a->second.real / b->second.real,
                a->second.cpu / b->second.cpu, top.c_str(), floor.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    PrintRatio(reporter, "slot collection vs colon scan", "BM_CollectSlots", "BM_ColonScan");
    PrintRatio(reporter, "full reader vs colon scan", "BM_SplitPlanLine", "BM_ColonScan");
    PrintRatio(reporter, "sort + SavePlan vs plain byte I/O", "BM_SortAndSavePlan", "BM_PlainByteIO");
    PrintRatio(reporter, "SavePlan alone vs plain byte I/O", "BM_SavePlanSorted", "BM_PlainByteIO");
    PrintRatio(reporter, "sort + SavePlan vs plain byte I/O with fsync", "BM_SortAndSavePlan",
               "BM_PlainByteIOWithSync");
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return 0;
}
