// Korvel's start-up, from creating the main window to its first painted
// picture (plan file, settings defaults, wallpaper, panel sheet, the first
// refresh, the window shown), against what no program showing that wallpaper
// can skip: decoding the JPEG with libjpeg alone and showing an empty window
// of the same size. And the peak memory of that start-up with a 3840 x 2160
// wallpaper, above that of the empty window alone, against four rasters of
// that size. The peaks are read in child processes (this program run again),
// each its own process so that nothing else it ever held counts.
//
// Qt runs with the offscreen platform, so the figures need no display.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/common/BenchRows.h"
#include "bench/common/PairedRounds.h"
#include "bench/startup/BaseFolder.h"
#include "bench/startup/PlainJpeg.h"
#include "bench/startup/StandInWindows.h"
#include "calendar/CalendarState.h"

namespace {

using namespace zv::bench;

constexpr std::int32_t kWidth = 1920, kHeight = 1080;
constexpr std::int32_t kLargeWidth = 3840, kLargeHeight = 2160;
constexpr int kPlans = 10000;

std::string& StartupFolder() {
    static std::string folder;
    return folder;
}
std::string& PeakFolder() {
    static std::string folder;
    return folder;
}

// The start-up as the main window runs it; false when loading failed.
bool StartUp(std::unique_ptr<PictureWindow>& window, std::unique_ptr<zv::TCalendarState>& state) {
    window = std::make_unique<PictureWindow>();
    state = std::make_unique<zv::TCalendarState>(*window);
    state->FormCreate();
    ShowUntilPainted(*window);
    return window->Painted && state->CellWidth > 0;
}

void ShowEmptyWindow(std::int32_t width, std::int32_t height) {
    EmptyWindow window;
    window.setFixedSize(width, height);
    ShowUntilPainted(window);
}

void StartUpToFirstPicture(benchmark::State& run) {
    if (chdir(StartupFolder().c_str()) != 0) run.SkipWithError("no base folder");
    PairedRounds rounds;
    bool startFirst = true;
    for (auto _ : run) {
        double startup = 0, baseline = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == startFirst) {
                std::unique_ptr<PictureWindow> window;
                std::unique_ptr<zv::TCalendarState> state;
                const double start = WallSeconds();
                const bool shown = StartUp(window, state);
                startup = WallSeconds() - start;
                if (!shown) run.SkipWithError("start-up did not show a picture");
            } else {
                const double start = WallSeconds();
                benchmark::DoNotOptimize(DecodeJpegFilePlainly(StartupFolder() + "Wall.jpg").data());
                ShowEmptyWindow(kWidth, kHeight);
                baseline = WallSeconds() - start;
            }
        }
        startFirst = !startFirst;
        rounds.Add(startup, baseline);
        run.SetIterationTime(startup);
    }
    run.counters["startup_vs_plain"] = rounds.MedianRatio();
    ReportRow({50, "start-up to first picture, 1920x1080 JPEG, 10,000 plans, vs libjpeg + empty window",
               Milliseconds(rounds.MedianMeasured()), Milliseconds(rounds.MedianBaseline()), rounds.MedianRatio(),
               Target::AtMost(1.3)});
}
BENCHMARK(StartUpToFirstPicture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

// ---- peak memory, in child processes ----

long PeakKibibytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// This program run again as "--zv-peak startup FOLDER" or "--zv-peak empty
// WIDTH HEIGHT"; it prints its peak resident memory in KiB.
long ChildPeak(const std::string& arguments) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    FILE* child = popen(("'" + self + "' --zv-peak " + arguments).c_str(), "r");
    if (!child) return -1;
    long peak = -1;
    if (std::fscanf(child, "%ld", &peak) != 1) peak = -1;
    return pclose(child) == 0 ? peak : -1;
}

int PeakChild(int argc, char** argv) {
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const std::string what = argv[2];
    if (what == "startup" && argc == 4) {
        if (chdir(argv[3]) != 0) return 1;
        std::unique_ptr<PictureWindow> window;
        std::unique_ptr<zv::TCalendarState> state;
        if (!StartUp(window, state)) return 1;
    } else if (what == "empty" && argc == 5) {
        ShowEmptyWindow(std::atoi(argv[3]), std::atoi(argv[4]));
    } else {
        return 2;
    }
    std::printf("%ld\n", PeakKibibytes());
    return 0;
}

void PeakMemoryAtStartUp(benchmark::State& run) {
    const double rasters = 4.0 * kLargeWidth * kLargeHeight * 4;
    PairedRounds rounds;
    double startupPeak = 0, emptyPeak = 0;
    for (auto _ : run) {
        const double start = WallSeconds();
        const long startup = ChildPeak("startup '" + PeakFolder() + "'");
        const long empty = ChildPeak("empty " + std::to_string(kLargeWidth) + " " + std::to_string(kLargeHeight));
        if (startup < 0 || empty < 0) {
            run.SkipWithError("a child process failed");
            break;
        }
        startupPeak = startup * 1024.0;
        emptyPeak = empty * 1024.0;
        rounds.Add(startupPeak - emptyPeak, rasters);
        run.SetIterationTime(WallSeconds() - start);
    }
    run.counters["startup_peak_MiB"] = startupPeak / (1024.0 * 1024.0);
    run.counters["empty_window_peak_MiB"] = emptyPeak / (1024.0 * 1024.0);
    ReportRow({70, "peak memory at start-up, 3840x2160, above an empty window, vs 4 rasters",
               Mebibytes(rounds.MedianMeasured()), Mebibytes(rounds.MedianBaseline()), rounds.MedianRatio(),
               Target::AtMost(1.5)});
}
BENCHMARK(PeakMemoryAtStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc >= 3 && std::string(argv[1]) == "--zv-peak") return PeakChild(argc, argv);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    StartupFolder() = MakeBaseFolder("zv-bench-startup", kWidth, kHeight, kPlans);
    PeakFolder() = MakeBaseFolder("zv-bench-peak", kLargeWidth, kLargeHeight, kPlans);
    const int result = RunBenchmarks(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(StartupFolder(), ignored);
    std::filesystem::remove_all(PeakFolder(), ignored);
    return result;
}
