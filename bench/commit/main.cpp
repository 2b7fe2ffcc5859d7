// Closing the entry dialog with "予定更新" on a plan file of 100,000 lines:
// the dialog's commit (merge, sort, copy back), then the main window's sort
// and SavePlan, against sorting the same lines once by ICU sort keys and
// writing them with one write and an fsync. The plan list starts as the saved
// file leaves it (sorted); a second figure starts from a file in random order,
// as a hand-edited or freshly converted file may be. Wall-clock time, since
// both sides wait for the disk; the two sides take turns going first.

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
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("zv-bench-commit-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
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
    ReportRow({sortedFile ? 40 : 41,
               sortedFile ? "entry dialog commit, 100,000 lines, vs one ICU sort-key sort + write"
                          : "  the same, plan file in random order",
               Milliseconds(rounds.MedianMeasured()), Milliseconds(rounds.MedianBaseline()), rounds.MedianRatio(),
               sortedFile ? Target::AtMost(2.5) : Target::None()});
}

void SortedFile(benchmark::State& run) { Commit(run, true); }
void ShuffledFile(benchmark::State& run) { Commit(run, false); }
BENCHMARK(SortedFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(ShuffledFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    const int result = RunBenchmarks(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return result;
}
