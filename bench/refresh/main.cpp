// One whole refresh of the calendar picture on a full-HD wallpaper (copy the
// wallpaper in, stamp 31 days with a selected one, copy the result to the
// window's raster), measured against one plain memcpy of the wallpaper's
// pixels, so the ratio holds on a loaded machine.

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calendar/CalendarState.h"
#include "platform/texts/DateTime.h"

namespace {

constexpr std::int32_t kWidth = 1920, kHeight = 1080, kCell = 30;

zv::Raster Noise(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    zv::Raster raster(width, height);
    std::mt19937 random(seed);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) raster.SetPixel(x, y, random() & 0xFFFFFFu);
    return raster;
}

// The window: its picture takes a copy of the finished work raster.
class WindowStandIn : public zv::CalendarControls {
public:
    zv::Raster Picture{kWidth, kHeight};
    void SetCaption(const std::string&) override {}
    void ShowPicture(const zv::Raster& picture) override { Picture.Draw(0, 0, picture); }
    void SetClientSize(std::int32_t, std::int32_t) override {}
    void ApplySlotLabel(int, const zv::SlotLabelState&) override {}
    void SetSlotText(int, const std::string&, bool) override {}
    std::int32_t WindowLeft() const override { return 0; }
    std::int32_t WindowTop() const override { return 0; }
    void SetWindowLeft(std::int32_t) override {}
    void SetWindowTop(std::int32_t) override {}
    void RunEntryDialog() override {}
    void RunSettingsDialog() override {}
    void CreateAboutWindow() override {}
    void ShowAboutWindow() override {}
    void FreeAboutWindow() override {}
};

void WholeRefresh(benchmark::State& run) {
    WindowStandIn window;
    zv::TCalendarState state(window);
    state.WallBitmap = Noise(kWidth, kHeight, 1);
    state.PanelBitmap = Noise(32 * kCell, 3 * kCell, 2);
    state.BufferBitmap.SetSize(kWidth, kHeight);
    state.CellWidth = kCell;
    state.CellHeight = kCell;
    state.CalendarX = 15;
    state.CalendarY = 20;
    state.HolidayFlags = {1, 0, 0, 0, 0, 0, 1};
    state.SelectedDate = zv::EncodeDate(2024, 3, 15);  // 31 days, the 15th selected
    for (auto _ : run) {
        state.ShowDate(state.SelectedDate);
        benchmark::DoNotOptimize(window.Picture.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WholeRefresh)->Unit(benchmark::kMicrosecond);

void WallpaperMemcpy(benchmark::State& run) {
    const zv::Raster wall = Noise(kWidth, kHeight, 1);
    std::vector<std::uint32_t> target(static_cast<std::size_t>(kWidth) * kHeight);
    for (auto _ : run) {
        std::memcpy(target.data(), wall.Data(), target.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WallpaperMemcpy)->Unit(benchmark::kMicrosecond);

// The floor of any refresh: the two whole-raster copies alone.
void TwoWholeCopies(benchmark::State& run) {
    const zv::Raster wall = Noise(kWidth, kHeight, 1);
    zv::Raster buffer(kWidth, kHeight), window(kWidth, kHeight);
    for (auto _ : run) {
        buffer.Draw(0, 0, wall);
        window.Draw(0, 0, buffer);
        benchmark::DoNotOptimize(window.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TwoWholeCopies)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each benchmark's CPU time per iteration (the
// median when repetitions are asked for): CPU time, because the machine is
// shared and wall-clock time counts the waits for it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration && r.repetitions <= 1) Times[name] = r.GetAdjustedCPUTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") Times[name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ratio = [&](const char* a, const char* b) {
        const auto x = reporter.Times.find(a), y = reporter.Times.find(b);
        if (x == reporter.Times.end() || y == reporter.Times.end() || y->second <= 0) return;
        std::cout << a << " / " << b << " (CPU time): " << x->second / y->second << "\n";
    };
    ratio("WholeRefresh", "WallpaperMemcpy");
    ratio("TwoWholeCopies", "WallpaperMemcpy");
    return 0;
}
