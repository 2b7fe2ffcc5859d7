// Korvel's start-up, from before its application object to its first
// painted picture (the wallpaper decoded ahead while Qt starts, plan file,
// settings, panel sheet, the first refresh, the window shown), against what
// no program showing that wallpaper can skip: making the application object,
// decoding the JPEG with libjpeg alone and showing an empty window of the
// same size. Each side runs in a fresh process of its own (this program run
// again), as a start-up does: nothing is warm but the file cache. Beside it,
// the main window's own start from the application object, with no
// wallpaper decoded ahead, against the same from the application object.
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
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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
// The sample-sized picture with a Plan.txt of a million lines, and without one.
constexpr int kManyPlans = 1000000;
std::string& ManyPlansFolder() {
    static std::string folder;
    return folder;
}
std::string& NoPlansFolder() {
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

// ---- picture memory: huge pages or the ordinary allocator ----

// The allocator the rasters had before: whole 2 MiB pages mapped on a
// huge-page boundary and advised to be huge pages (transparent huge pages in
// "madvise" mode, as Debian has them). Never unmapped: the process ends.
std::uint32_t* MapHugePages(std::size_t bytes) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const std::size_t mapped = (bytes + kHuge - 1) / kHuge * kHuge;
    void* start = ::mmap(nullptr, mapped + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return nullptr;
    const auto aligned = (reinterpret_cast<std::uintptr_t>(start) + kHuge - 1) / kHuge * kHuge;
    ::madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);
    return reinterpret_cast<std::uint32_t*>(aligned);
}

// What a start-up asks of fresh memory: three pictures of the wallpaper's
// size made black (decoded, composed, shown, as before the shown image
// shared the composed one). The seconds it took.
double FillThreePictures(bool hugePages, std::int32_t width, std::int32_t height) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const double start = WallSeconds();
    for (int picture = 0; picture < 3; ++picture) {
        std::uint32_t* pixels = hugePages ? MapHugePages(count * 4) : new std::uint32_t[count];
        if (!pixels) return -1;
        std::fill(pixels, pixels + count, 0xFF000000u);
        benchmark::DoNotOptimize(pixels);
    }
    return WallSeconds() - start;
}

// ---- start-up rounds, each side in a process of its own ----

// What one child reports: the time from just after the application's
// creation to the first picture, and the process's peak resident memory.
struct ChildFigures {
    double seconds = -1;
    double peakBytes = -1;
    // From just before the process was started to its first picture: what
    // a user waits, the program's loading and Qt's start included.
    double fromLaunch = -1;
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
    const double launched = WallSeconds();
    FILE* child = popen(command.c_str(), "r");
    if (!child) return {};
    ChildFigures figures;
    long peak = -1;
    double paintedAt = -1;
    if (std::fscanf(child, "%lf %ld %lf", &figures.seconds, &peak, &paintedAt) < 2) figures.seconds = -1;
    // The steady clock is the system's monotonic clock, the same in every process.
    if (paintedAt > 0) figures.fromLaunch = paintedAt - launched;
    figures.peakBytes = peak * 1024.0;
    if (pclose(child) != 0) figures.seconds = -1;
    return figures;
}

// In the child, in the base folder: "main" starts Korvel's main window
// (its wallpaper decoded ahead, as Korvel's main does), "standin" the
// calendar state with the stand-in window (likewise), "plain" decodes the
// wallpaper with libjpeg alone and shows an empty window of width x height,
// "empty" only shows that window; "main-from-app" and "plain-from-app" are
// "main" without the decode ahead and "plain", timed from the application
// object.
int Child(int argc, char** argv) {
    if (argc != 6) return 2;
    const std::string what = argv[2];
    if (what == "pages-huge" || what == "pages-plain") {
        const double took = FillThreePictures(what == "pages-huge", std::atoi(argv[4]), std::atoi(argv[5]));
        if (took < 0) return 1;
        std::printf("%.9f %ld\n", took, PeakKibibytes());
        return 0;
    }
    int qtArgc = 1;
    if (chdir(argv[3]) != 0) return 1;
    const std::int32_t width = std::atoi(argv[4]), height = std::atoi(argv[5]);
    // As a start-up goes: the clock runs from before the application object,
    // and Korvel's start decodes its wallpaper ahead meanwhile, on another
    // processor, as its main does. The "-from-app" sides start the clock
    // once the application object is made, and Korvel's window decodes the
    // wallpaper itself: the window's own start.
    const bool fromApp = what == "main-from-app" || what == "plain-from-app";
    double start = WallSeconds();
    std::optional<zv::TFormMainAhead> ahead;
    if (what == "main" || what == "standin") ahead.emplace();
    zv::Application app(qtArgc, argv, "Zelvanto");
    if (fromApp) start = WallSeconds();
    bool shown = true;
    std::unique_ptr<zv::TFormMain> window;
    std::unique_ptr<PictureWindow> standIn;
    std::unique_ptr<zv::TCalendarState> state;
    if (what == "main" || what == "main-from-app") {
        shown = StartMainWindow(window);
    } else if (what == "standin") {
        shown = StartStandIn(standIn, state);
    } else if (what == "plain" || what == "plain-from-app") {
        benchmark::DoNotOptimize(DecodeJpegFilePlainly("Wall.jpg").data());
        ShowEmptyWindow(width, height);
    } else if (what == "empty") {
        ShowEmptyWindow(width, height);
    } else {
        return 2;
    }
    const double paintedAt = WallSeconds();
    const double took = paintedAt - start;
    if (!shown) return 1;
    std::printf("%.9f %ld %.9f\n", took, PeakKibibytes(), paintedAt);
    return 0;
}

// Rounds of a start-up against the baseline, taking turns going first.
PairedRounds StartUpRounds(benchmark::State& run, const std::string& what, const std::string& plain = "plain") {
    PairedRounds rounds;
    bool startFirst = true;
    for (auto _ : run) {
        ChildFigures startup, baseline;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == startFirst)
                startup = RunChild(what, StartupFolder(), kWidth, kHeight);
            else
                baseline = RunChild(plain, StartupFolder(), kWidth, kHeight);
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

void MainWindowOwnStartUp(benchmark::State& run) {
    const PairedRounds rounds = StartUpRounds(run, "main-from-app", "plain-from-app");
    ReportMilliseconds(49, "  the main window's own start, from the application object, no wallpaper decoded ahead",
                       rounds, Target::None());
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
BENCHMARK(MainWindowOwnStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

void StandInStartUp(benchmark::State& run) {
    const PairedRounds rounds = StartUpRounds(run, "standin");
    ReportMilliseconds(51, "  the same, calendar state with a window that only shows the picture", rounds,
                       Target::None());
}
BENCHMARK(StandInStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);

// The ordinary allocator against huge pages at the size most screens have,
// each in a fresh process: the median, and the slow tenth of the rounds
// (when the kernel must first compact memory into huge pages), which a user
// meets as a start-up that stalls.
void PictureMemory(benchmark::State& run) {
    std::vector<double> plain, huge;
    PairedRounds rounds;
    bool plainFirst = true;
    for (auto _ : run) {
        ChildFigures a, b;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == plainFirst)
                a = RunChild("pages-plain", ".", kWidth, kHeight);
            else
                b = RunChild("pages-huge", ".", kWidth, kHeight);
        }
        plainFirst = !plainFirst;
        if (a.seconds < 0 || b.seconds < 0) {
            run.SkipWithError("a child process failed");
            break;
        }
        plain.push_back(a.seconds);
        huge.push_back(b.seconds);
        rounds.Add(a.seconds, b.seconds);
        run.SetIterationTime(a.seconds);
    }
    const auto slowTenth = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() * 9 / 10];
    };
    ReportRow({53, "  three 1920x1080 pictures made in fresh memory, ordinary allocator vs huge pages, median",
               Milliseconds(rounds.MedianMeasured()), Milliseconds(rounds.MedianBaseline()), rounds.MedianRatio(),
               Target::None()});
    const double p90Plain = slowTenth(plain), p90Huge = slowTenth(huge);
    ReportRow({54, "  the same, the slowest tenth of the rounds (huge pages stall on compaction)",
               Milliseconds(p90Plain), Milliseconds(p90Huge), p90Huge > 0 ? p90Plain / p90Huge : 0,
               Target::AtMost(1.0)});
}
BENCHMARK(PictureMemory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(41);

// A long-used Plan.txt: start-up with a million plan lines against the same
// start-up without a Plan.txt, taking turns.
void ManyPlansStartUp(benchmark::State& run) {
    PairedRounds rounds;
    bool manyFirst = true;
    for (auto _ : run) {
        ChildFigures many, none;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == manyFirst)
                many = RunChild("main", ManyPlansFolder(), 240, 313);
            else
                none = RunChild("main", NoPlansFolder(), 240, 313);
        }
        manyFirst = !manyFirst;
        if (many.fromLaunch < 0 || none.fromLaunch < 0) {
            run.SkipWithError("a start-up failed");
            break;
        }
        rounds.Add(many.fromLaunch, none.fromLaunch);
        run.SetIterationTime(many.fromLaunch);
    }
    ReportRow({55, "launch to first picture with 1,000,000 plan lines vs without Plan.txt",
               Milliseconds(rounds.MedianMeasured()), Milliseconds(rounds.MedianBaseline()), rounds.MedianRatio(),
               Target::AtMost(3)});
}
BENCHMARK(ManyPlansStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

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
    ManyPlansFolder() = MakeBaseFolder("zv-bench-many-plans", 240, 313, kManyPlans);
    NoPlansFolder() = MakeBaseFolder("zv-bench-no-plans", 240, 313, 0);
    std::filesystem::remove(NoPlansFolder() + "Plan.txt");
    const int result = RunBenchmarks(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(StartupFolder(), ignored);
    std::filesystem::remove_all(PeakFolder(), ignored);
    std::filesystem::remove_all(ManyPlansFolder(), ignored);
    std::filesystem::remove_all(NoPlansFolder(), ignored);
    RemoveOwnRuntimeFolder();
    return result;
}
