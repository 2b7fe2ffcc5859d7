// Another program appends one line to a Plan.txt of 1,000,000 lines while
// Korvel runs. The watch reads and merges the file on a thread of its own and
// only takes the result on the window's thread; the figure is the longest
// single step of the watch on the window's thread (with the refresh that shows
// the new line), against the same change taken in on the window's thread in
// one go, as the watch did before (read, merge, refresh). Wall-clock time:
// the window is stopped for as long as the step takes, whatever it waits for.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/common/BenchRows.h"
#include "bench/common/PairedRounds.h"
#include "bench/common/SamplePlans.h"
#include "calendar/CalendarState.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/LineFile.h"
#include "settings/OptionFile.h"
#include "tests/support/TestPictures.h"

namespace {

using namespace zv::bench;
using Clock = std::chrono::steady_clock;

constexpr int kLines = 1000000;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Korvel's base folder with the pictures, the settings and the plan file;
// also the current directory, as Korvel's is.
std::string MakeBaseFolder() {
    const std::string dir = RunFolder("zv-bench-watch");
    zv::test::WriteBmp(dir + "Wall.bmp", zv::test::NoiseRaster(240, 313, 1));
    zv::test::WriteBmp(dir + "Panel.bmp", zv::test::NoiseRaster(960, 90, 2));
    zv::OptionValues values = zv::DefaultOptionValues(dir);
    values.WallFileName = dir + "Wall.bmp";
    zv::WriteOptionFile(dir + zv::kOptionFileName, values);
    zv::WriteLineFile(dir + "Plan.txt", SamplePlanLines(kLines, zv::EncodeDate(2019, 1, 1), 3650, 20060218));
    std::filesystem::current_path(dir);
    return dir;
}

void AppendLine(const std::string& path, int n) {
    const std::string line = "47000:0:appended " + std::to_string(n) + ":\r\n";
    FILE* file = std::fopen(path.c_str(), "ab");
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

void WatchOfAMillionLines(benchmark::State& run) {
    zv::SetPlanSettleTimeForTesting(std::chrono::milliseconds(0));
    const std::string dir = MakeBaseFolder();
    const std::string plan = dir + "Plan.txt";
    zv::NoCalendarControls window;
    zv::TCalendarState state(window);
    state.FormCreate();

    PairedRounds rounds;
    int n = 0;
    for (auto _ : run) {
        // Now: the watch's steps until the line is shown; the longest counts.
        AppendLine(plan, ++n);
        const int before = state.Plans().Count();
        double longest = 0;
        while (state.Plans().Count() == before) {
            const auto start = Clock::now();
            state.WatchPlanFile();
            longest = std::max(longest, Since(start));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Before: the same change read, merged and shown in one step.
        AppendLine(plan, ++n);
        const auto start = Clock::now();
        state.PlanRecord.TakeInChangesOnDisk(state.Plans());
        state.ShowDate(state.SelectedDate);
        const double whole = Since(start);
        rounds.Add(longest, whole);
        run.SetIterationTime(longest);
    }
    run.counters["step_vs_whole"] = rounds.MedianRatio();
    ReportMilliseconds(
        95, "a line appended to a Plan.txt of 1,000,000 lines: the watch's longest step, vs read+merge+refresh in one",
        rounds, Target::AtMost(0.1));
    state.FreeState();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir);
}
BENCHMARK(WatchOfAMillionLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The entry dialog closed with one plan added on a Plan.txt of 1,000,000
// lines: the whole save (the file read and merged, sorted, purged, written
// as a compare-and-swap, the refresh) runs on the window's thread, against
// the 100 ms the window may stop for without the user feeling it.
void SaveOfAMillionLines(benchmark::State& run) {
    zv::SetPlanSettleTimeForTesting(std::chrono::milliseconds(0));
    const std::string dir = MakeBaseFolder();
    zv::NoCalendarControls window;
    zv::TCalendarState state(window);
    state.FormCreate();
    constexpr double kMayStop = 0.1;
    PairedRounds rounds;
    int n = 0;
    for (auto _ : run) {
        state.Plans().Add("47000:0:typed " + std::to_string(++n) + ":");
        const auto start = Clock::now();
        state.AfterEntryDialog();
        const double took = Since(start);
        if (state.PlanSavePending()) run.SkipWithError("the save waited");
        rounds.Add(took, kMayStop);
        run.SetIterationTime(took);
    }
    ReportRow({96, "entry dialog closed to Plan.txt saved, 1,000,000 lines, on the window's thread, vs 100 ms",
               Milliseconds(rounds.MedianMeasured()), Milliseconds(rounds.MedianBaseline()), rounds.MedianRatio(),
               Target::AtMost(1)});
    state.FreeState();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir);
}
BENCHMARK(SaveOfAMillionLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
