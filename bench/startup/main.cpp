// Korvel's start-up, from creating the main window to its first painted
// picture (plan file, settings defaults, wallpaper, panel sheet, the first
// refresh, the window shown), against what no program showing that wallpaper
// can skip: decoding the JPEG with libjpeg alone and showing an empty window
// of the same size. Each side runs in a fresh process of its own (this
// program run again), as a start-up does: nothing is warm but the file cache
// and the application object, made before the clock starts on both sides.
// It runs with the real main window (TFormMain) and, beside it, with the
// calendar state driving a stand-in window that only shows the picture
// (StandInWindows.h). And the peak memory of Korvel's start-up with a
// 3840 x 2160 wallpaper, above that of the empty window alone, against four
// rasters of that size.
//
// Qt runs with the offscreen platform, so the figures need no display; the
// application object is Korvel's own (title, translations, font names).

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/BenchRows.h"
#include "bench/common/OffscreenWindows.h"
#include "bench/common/PairedRounds.h"
#include "bench/startup/BaseFolder.h"
#include "bench/startup/PlainJpeg.h"
#include "bench/startup/StandInWindows.h"
#include "calendar/CalendarState.h"
#include "forms/MainWindow.h"
#include "forms/PictureControl.h"
#include "platform/images/JpegDecoder.h"
#include "platform/texts/Files.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ExceptionBox.h"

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

// Korvel's main window, created and shown; false when loading failed.
bool StartMainWindow(std::unique_ptr<zv::TFormMain>& window) {
    zv::ExceptionBoxRecorder failures;  // a failed start-up must not wait for a click
    window = std::make_unique<zv::TFormMain>();
    return ShowUntilPainted(*window, *window->ImageFront) && failures.Shown().empty() && window->State().CellWidth > 0;
}

// The same start-up through the calendar state and the stand-in window.
bool StartStandIn(std::unique_ptr<PictureWindow>& window, std::unique_ptr<zv::TCalendarState>& state) {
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

// ---- start-up rounds, each side in a process of its own ----

// What one child reports: the time from just after the application's
// creation to the first picture, and the process's peak resident memory.
struct ChildFigures {
    double seconds = -1;
    double peakBytes = -1;
};

long PeakKibibytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// This program run again as "--zv-child WHAT FOLDER WIDTH HEIGHT" (see
// Child below); it prints its figures.
ChildFigures RunChild(const std::string& what, const std::string& folder, std::int32_t width, std::int32_t height) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --zv-child " + what + " '" + folder + "' " + std::to_string(width) +
                                " " + std::to_string(height);
    FILE* child = popen(command.c_str(), "r");
    if (!child) return {};
    ChildFigures figures;
    long peak = -1;
    if (std::fscanf(child, "%lf %ld", &figures.seconds, &peak) != 2) figures.seconds = -1;
    figures.peakBytes = peak * 1024.0;
    if (pclose(child) != 0) figures.seconds = -1;
    return figures;
}

// In the child, after the application object and in the base folder:
// "main" starts Korvel's main window, "standin" the calendar state with the
// stand-in window, "plain" decodes the wallpaper with libjpeg alone and shows
// an empty window of width x height, "empty" only shows that window.
int Child(int argc, char** argv) {
    if (argc != 6) return 2;
    int qtArgc = 1;
    zv::Application app(qtArgc, argv, "Zelvanto");
    const std::string what = argv[2];
    if (chdir(argv[3]) != 0) return 1;
    const std::int32_t width = std::atoi(argv[4]), height = std::atoi(argv[5]);
    const double start = WallSeconds();
    bool shown = true;
    std::unique_ptr<zv::TFormMain> window;
    std::unique_ptr<PictureWindow> standIn;
    std::unique_ptr<zv::TCalendarState> state;
    if (what == "main") {
        shown = StartMainWindow(window);
    } else if (what == "standin") {
        shown = StartStandIn(standIn, state);
    } else if (what == "plain") {
        benchmark::DoNotOptimize(DecodeJpegFilePlainly("Wall.jpg").data());
        ShowEmptyWindow(width, height);
    } else if (what == "empty") {
        ShowEmptyWindow(width, height);
    } else {
        return 2;
    }
    const double took = WallSeconds() - start;
    if (!shown) return 1;
    std::printf("%.9f %ld\n", took, PeakKibibytes());
    return 0;
}

// Rounds of a start-up against the baseline, taking turns going first.
PairedRounds StartUpRounds(benchmark::State& run, const std::string& what) {
    PairedRounds rounds;
    bool startFirst = true;
    for (auto _ : run) {
        ChildFigures startup, baseline;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == startFirst)
                startup = RunChild(what, StartupFolder(), kWidth, kHeight);
            else
                baseline = RunChild("plain", StartupFolder(), kWidth, kHeight);
        }
        startFirst = !startFirst;
        if (startup.seconds < 0 || baseline.seconds < 0) {
            run.SkipWithError("a start-up failed");
            break;
        }
        rounds.Add(startup.seconds, baseline.seconds);
        run.SetIterationTime(startup.seconds);
    }
    run.counters["startup_vs_plain"] = rounds.MedianRatio();
    return rounds;
}

void MainWindowStartUp(benchmark::State& run) {
    const PairedRounds rounds = StartUpRounds(run, "main");
    ReportMilliseconds(50, "start-up to first picture, 1920x1080 JPEG, 10,000 plans, vs libjpeg + empty window", rounds,
                       Target::AtMost(1.3));
}
// The wallpaper decoded straight into the raster's rows, against the plain
// way into a raster: libjpeg's 24-bit rows, each pixel then packed into the
// raster. In this process, CPU time, the file's bytes already read.
void JpegIntoRaster(benchmark::State& run) {
    const std::string path = StartupFolder() + "Wall.jpg";
    const std::string bytes = zv::ReadWholeFile(path);
    const std::vector<unsigned char> file(bytes.begin(), bytes.end());
    PairedRounds rounds;
    bool same = true;
    for (auto _ : run) {
        const double t0 = ThreadCpuSeconds();
        const zv::Raster direct = zv::DecodeJpeg(bytes);
        const double t1 = ThreadCpuSeconds();
        int width = 0, height = 0;
        const std::vector<unsigned char> rgb = DecodeJpegPlainly(file, width, height);
        zv::Raster packed(width, height);
        for (int y = 0; y < height; ++y) {
            const unsigned char* from = rgb.data() + static_cast<std::size_t>(y) * width * 3;
            std::uint32_t* to = packed.Row(y);
            for (int x = 0; x < width; ++x, from += 3) to[x] = 0xFF000000u | from[0] << 16 | from[1] << 8 | from[2];
        }
        const double t2 = ThreadCpuSeconds();
        same = same && direct.Width() == packed.Width() && direct.Height() == packed.Height();
        rounds.Add(t1 - t0, t2 - t1);
        run.SetIterationTime(t1 - t0);
    }
    if (!same) run.SkipWithError("the two decodings differ in size");
    run.counters["direct_vs_packed"] = rounds.MedianRatio();
    ReportMilliseconds(52, "  1920x1080 JPEG decoded into the raster directly, vs decoded to RGB rows and packed",
                       rounds, Target::None());
}
BENCHMARK(JpegIntoRaster)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

BENCHMARK(MainWindowStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

void StandInStartUp(benchmark::State& run) {
    const PairedRounds rounds = StartUpRounds(run, "standin");
    ReportMilliseconds(51, "  the same, calendar state with a window that only shows the picture", rounds,
                       Target::None());
}
BENCHMARK(StandInStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

// ---- peak memory ----

void PeakMemoryAtStartUp(benchmark::State& run) {
    const double rasters = 4.0 * kLargeWidth * kLargeHeight * 4;
    PairedRounds rounds;
    double startupPeak = 0, emptyPeak = 0;
    for (auto _ : run) {
        const ChildFigures startup = RunChild("main", PeakFolder(), kLargeWidth, kLargeHeight);
        const ChildFigures empty = RunChild("empty", PeakFolder(), kLargeWidth, kLargeHeight);
        if (startup.seconds < 0 || empty.seconds < 0) {
            run.SkipWithError("a child process failed");
            break;
        }
        startupPeak = startup.peakBytes;
        emptyPeak = empty.peakBytes;
        rounds.Add(startupPeak - emptyPeak, rasters);
        run.SetIterationTime(startup.seconds);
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
    UseOffscreenWindows();
    if (argc >= 2 && std::string(argv[1]) == "--zv-child") return Child(argc, argv);
    StartupFolder() = MakeBaseFolder("zv-bench-startup", kWidth, kHeight, kPlans);
    PeakFolder() = MakeBaseFolder("zv-bench-peak", kLargeWidth, kLargeHeight, kPlans);
    const int result = RunBenchmarks(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(StartupFolder(), ignored);
    std::filesystem::remove_all(PeakFolder(), ignored);
    RemoveOwnRuntimeFolder();
    return result;
}
