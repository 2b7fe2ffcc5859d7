// The line order alone (SortLines) against the plain way to sort by ICU sort
// keys (bench/common/PlainIcuSort.h), on 100,000 plan lines in random order
// and on lines already in order, as the main window's sort after a commit
// finds them. CPU time; every round sorts a fresh copy on both sides. These
// rows explain the commit's figure and carry no target of their own.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/BenchRows.h"
#include "bench/common/PairedRounds.h"
#include "bench/common/PlainIcuSort.h"
#include "bench/common/SamplePlans.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/LineOrder.h"

namespace {

using namespace zv::bench;

constexpr int kLines = 100000;

void Sort(benchmark::State& run, bool alreadySorted) {
    std::vector<std::string> input = SamplePlanLines(kLines, zv::EncodeDate(2019, 1, 1), 3650, 20240601);
    if (alreadySorted) zv::SortLines(input);
    PlainIcuSort plain;
    PairedRounds rounds;
    for (auto _ : run) {
        std::vector<std::string> lines = input;
        const double t0 = ThreadCpuSeconds();
        zv::SortLines(lines);
        const double t1 = ThreadCpuSeconds();
        benchmark::DoNotOptimize(plain.Order(input).data());
        const double t2 = ThreadCpuSeconds();
        rounds.Add(t1 - t0, t2 - t1);
        run.SetIterationTime(t1 - t0);
    }
    run.counters["sortlines_vs_plain"] = rounds.MedianRatio();
    ReportMilliseconds(alreadySorted ? 43 : 42,
                       alreadySorted ? "  SortLines alone, lines already in order, vs plain ICU keys"
                                     : "  SortLines alone, lines in random order, vs plain ICU keys",
                       rounds, Target::None());
}

void RandomOrder(benchmark::State& run) { Sort(run, false); }
void AlreadySorted(benchmark::State& run) { Sort(run, true); }
BENCHMARK(RandomOrder)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(AlreadySorted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
