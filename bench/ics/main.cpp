// Plans to iCalendar and back for a plan file of 100,000 lines: the export
// (every line an event, written by libical) and the import (libical's parse,
// the events as plan lines, then the merge, sort and save into an empty
// folder), each against libical parsing the same file alone. The export is
// pure computation (thread CPU time); the import waits for the disk too
// (wall-clock time), and the two sides take turns going first.

#include <benchmark/benchmark.h>

#include <libical/ical.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/BenchRows.h"
#include "bench/common/PairedRounds.h"
#include "bench/common/SamplePlans.h"
#include "interop/PlanFolderTransfer.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/LineOrder.h"

namespace {

using namespace zv::bench;

constexpr int kLines = 100000;
const zv::TDateTime kToday = zv::EncodeDate(2027, 1, 1);

std::string Folder() {
    static const std::string folder = RunFolder("zv-bench-ics");
    return folder;
}

// Every day within what an import takes in: nothing is skipped or purged.
std::vector<std::string> Plans() {
    std::vector<std::string> lines = SamplePlanLines(kLines, kToday, 700, 20270101);
    zv::SortLines(lines);
    return lines;
}

void ParseAlone(const std::string& calendar) {
    icalcomponent* parsed = icalparser_parse_string(calendar.c_str());
    benchmark::DoNotOptimize(parsed);
    icalcomponent_free(parsed);
}

void Export(benchmark::State& run) {
    const std::vector<std::string> lines = Plans();
    const std::string calendar = zv::ExportPlans(lines).Calendar;
    PairedRounds rounds;
    for (auto _ : run) {
        double start = ThreadCpuSeconds();
        const zv::PlanExport done = zv::ExportPlans(lines);
        const double exported = ThreadCpuSeconds() - start;
        if (done.Events != kLines || done.Calendar != calendar) run.SkipWithError("the export changed");
        start = ThreadCpuSeconds();
        ParseAlone(calendar);
        rounds.Add(exported, ThreadCpuSeconds() - start);
        run.SetIterationTime(exported);
    }
    ReportMilliseconds(90, "iCalendar export, 100,000 plans, vs libical parsing the file alone", rounds,
                       Target::AtMost(2));
}

void Import(benchmark::State& run) {
    const std::vector<std::string> lines = Plans();
    const std::string calendar = zv::ExportPlans(lines).Calendar;
    const std::string plan = Folder() + "Plan.txt";
    PairedRounds rounds;
    bool importFirst = true;
    for (auto _ : run) {
        double imported = 0, baseline = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == importFirst) {
                std::filesystem::remove(plan);
                const double start = WallSeconds();
                const zv::FolderImport done = zv::ImportIntoFolder(Folder(), {{"bench.ics", calendar}}, kToday);
                imported = WallSeconds() - start;
                if (done.Added != kLines) run.SkipWithError("the import lost plans");
            } else {
                const double start = WallSeconds();
                ParseAlone(calendar);
                baseline = WallSeconds() - start;
            }
        }
        importFirst = !importFirst;
        rounds.Add(imported, baseline);
        run.SetIterationTime(imported);
    }
    ReportMilliseconds(91, "iCalendar import into Plan.txt, 100,000 plans, vs libical parsing the file alone", rounds,
                       Target::AtMost(2.5));
}

BENCHMARK(Export)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(Import)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {Folder()}); }
