// Sorting a large plan list in line order against a plain byte-wise sort of
// the same lines. The program ends with the ratio of the two times.

#include "platform/texts/CodePage932.h"
#include "platform/texts/LineOrder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLineCount = 200000;

// Plan lines as a long-used Plan.txt holds them: days over thirty years,
// mostly no lead days, short Japanese texts with some Latin letters.
const std::vector<std::string>& PlanLines() {
    static const std::vector<std::string> lines = [] {
        const char* words[] = {"会議", "歯医者", "誕生日", "締め切り", "打ち合わせ", "ゴミ出し", "支払い",
                               "表示確認", "ソフト更新", "予定表", "申請書", "出張", "ｶﾞｽ点検", "ＰＴＡ",
                               "Meeting", "review", "通院", "車検", "年賀状", "送別会"};
        std::vector<std::string> sjisWords;
        for (const char* w : words) sjisWords.push_back(zv::Sjis(w));
        std::mt19937 random(20240601);
        std::uniform_int_distribution<int> day(36526, 47483);  // 2000 to 2029
        std::uniform_int_distribution<std::size_t> word(0, sjisWords.size() - 1);
        std::vector<std::string> out;
        out.reserve(kLineCount);
        for (std::size_t i = 0; i < kLineCount; ++i) {
            int lead = random() % 4 == 0 ? static_cast<int>(random() % 31) : 0;
            std::string text = sjisWords[word(random)];
            if (random() % 3 == 0) text += sjisWords[word(random)];
            out.push_back(std::to_string(day(random)) + ":" + std::to_string(lead) + ":" + text + ":");
        }
        return out;
    }();
    return lines;
}

void BM_SortLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> lines = PlanLines();
        state.ResumeTiming();
        zv::SortLines(lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLineCount));
}
BENCHMARK(BM_SortLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ByteWiseSort(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> lines = PlanLines();
        state.ResumeTiming();
        std::sort(lines.begin(), lines.end());
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLineCount));
}
BENCHMARK(BM_ByteWiseSort)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's times (the median when repeated) so that the ratio
// can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0, cpu = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                Times& t = times_[run.run_name.function_name];
                if (median || !medians_.count(run.run_name.function_name))
                    t = Times{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
                if (median) medians_.insert(run.run_name.function_name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    Times Of(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? Times{} : it->second;
    }

private:
    std::map<std::string, Times> times_;
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PlanLines();  // build the input before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto lineOrder = reporter.Of("BM_SortLines");
    auto byteWise = reporter.Of("BM_ByteWiseSort");
    if (lineOrder.real > 0 && byteWise.real > 0)
        std::printf("SortLines on %zu plan lines: %.1f ms (cpu %.1f ms); byte-wise std::sort: %.1f ms (cpu %.1f ms); "
                    "ratio %.2f (cpu %.2f)\n",
                    kLineCount, lineOrder.real, lineOrder.cpu, byteWise.real, byteWise.cpu,
                    lineOrder.real / byteWise.real, lineOrder.cpu / byteWise.cpu);
    return 0;
}
