// Closing the entry dialog with "予定更新" on a plan file of 100,000 lines:
// the dialog's commit (merge, sort, copy back), then the main window's sort
// and SavePlan, against sorting the same lines once by ICU sort keys and
// writing them with one write and an fsync. The plan list starts as the saved
// file leaves it (sorted); a second figure starts from a file in random order,
// as a hand-edited or freshly converted file may be. Wall-clock time, since
// both sides wait for the disk; the two sides take turns going first.
// A third figure times the purge alone, 5,000 old plans of 10,000 moved out
// in one pass, against erasing them one at a time.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/BenchRows.h"
#include "bench/common/PairedRounds.h"
#include "bench/common/PlainIcuSort.h"
#include "bench/common/SamplePlans.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/LineOrder.h"
#include "schedule/DayPlanEditor.h"
#include "schedule/PlanFile.h"
#include "schedule/PlanLine.h"

namespace {

using namespace zv::bench;

constexpr int kLines = 100000;
const zv::TDateTime kFirstDay = zv::EncodeDate(2019, 1, 1);

// The dialog as the user leaves it: one new plan typed, one day, no lead days.
class DialogStandIn : public zv::DayPlanView {
public:
    std::string PlanText() const override { return zv::Sjis("歯医者 10時"); }
    int ConsecutiveDays() const override { return 1; }
    int LeadDays() const override { return 0; }
    int SelectedIndex() const override { return -1; }
    void SetPlanText(const std::string&) override {}
    void SetConsecutiveDays(int) override {}
    void SetLeadDays(int) override {}
    void SetCaption(const std::string&) override {}
    void DisableSetupTimer() override {}
    void AddItem(const std::string&) override {}
    void SetItem(int, const std::string&) override {}
    void DeleteItem(int) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
    bool Confirm(const std::string&, const std::string&) override { return true; }
    void CloseDialog() override {}
};

std::string Folder() {
    static const std::string folder = RunFolder("zv-bench-commit");
    return folder;
}

void Commit(benchmark::State& run, bool sortedFile) {
    // Nothing is old enough to be purged: every round writes every line.
    zv::SetTodayForTesting([] { return kFirstDay; });
    std::vector<std::string> file = SamplePlanLines(kLines, kFirstDay, 3650, 20240601);
    if (sortedFile) zv::SortLines(file);
    const std::uint16_t year = 2024, month = 3, day = 15;
    const zv::TDateTime selected = zv::EncodeDate(year, month, day);
    PlainIcuSort plain;
    DialogStandIn dialog;
    PairedRounds rounds;
    bool commitFirst = true;
    for (auto _ : run) {
        zv::StringList planList;
        for (const std::string& line : file) planList.Add(line);
        zv::DayPlanEditor editor(dialog, {selected, year, month, day, planList});
        editor.OpenDayPlans();
        editor.AddDayPlan();
        // The lines the commit sorts, for the baseline.
        std::vector<std::string> lines = editor.OtherPlans->Items();
        for (const std::string& line : editor.DayPlans->Items()) lines.push_back(line);

        double commit = 0, baseline = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == commitFirst) {
                const double start = WallSeconds();
                editor.CommitDayPlans();
                planList = std::move(*editor.Committed);
                planList.Sort();
                zv::SavePlan(planList, 30, Folder());
                commit = WallSeconds() - start;
            } else {
                const double start = WallSeconds();
                plain.SortAndWrite(lines, Folder() + "Baseline.txt");
                baseline = WallSeconds() - start;
            }
        }
        commitFirst = !commitFirst;
        editor.CloseDayPlans();
        if (planList.Count() != static_cast<int>(lines.size())) run.SkipWithError("the commit lost lines");
        rounds.Add(commit, baseline);
        run.SetIterationTime(commit);
    }
    zv::SetTodayForTesting(nullptr);
    run.counters["commit_vs_plain"] = rounds.MedianRatio();
    ReportMilliseconds(sortedFile ? 40 : 41,
                       sortedFile ? "entry dialog commit, 100,000 lines, vs one ICU sort-key sort + write"
                                  : "  the same, plan file in random order",
                       rounds, sortedFile ? Target::AtMost(2.5) : Target::None());
}

// PurgeOldPlans without its one pass: each old line erased where it lies.
void PlainPurge(std::vector<std::string>& lines, double threshold) {
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::optional<double> day = zv::ShownDay(lines[at]);
        if (day && *day >= threshold) break;
        if (day)
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        else
            ++at;
    }
}

void Purge(benchmark::State& run) {
    // Sorted, the first half more than 30 days old.
    const zv::TDateTime today = kFirstDay + 5000 + 30;
    zv::SetTodayForTesting([today] { return today; });
    std::vector<std::string> file;
    for (int i = 0; i < 10000; ++i) file.push_back(std::to_string(static_cast<int>(kFirstDay) + i) + ":0:plan:");
    PairedRounds rounds;
    std::vector<std::string> purged, plain;
    for (auto _ : run) {
        purged = file;
        plain = file;
        const double t0 = ThreadCpuSeconds();
        zv::PurgeOldPlans(purged, 30);
        const double t1 = ThreadCpuSeconds();
        PlainPurge(plain, today - 30);
        const double t2 = ThreadCpuSeconds();
        rounds.Add(t1 - t0, t2 - t1);
        run.SetIterationTime(t1 - t0);
    }
    zv::SetTodayForTesting(nullptr);
    if (purged != plain || purged.size() != 5000) run.SkipWithError("the two purges kept different lines");
    run.counters["purge_vs_plain"] = rounds.MedianRatio();
    ReportMilliseconds(39, "purge at a save, 5,000 old plans of 10,000, vs erasing them one at a time", rounds,
                       Target::None());
}
BENCHMARK(Purge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

void SortedFile(benchmark::State& run) { Commit(run, true); }
void ShuffledFile(benchmark::State& run) { Commit(run, false); }
BENCHMARK(SortedFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(ShuffledFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {Folder()}); }
