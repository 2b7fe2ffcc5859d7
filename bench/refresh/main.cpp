// The refresh a click on a day runs, in three figures: the picture alone
// (the wallpaper put back under the month, the month stamped; the window shows
// the picture where it lies) against one memcpy of the wallpaper's pixels; the slot collection over 100,000 plan
// lines against a scan that only finds each line's colons; and the whole
// ShowDate against those two added, which shows what the rest of the refresh
// costs; and ShowDate with national holidays shown against it without them.
// Every round times all six back to back in CPU time. A second benchmark
// times the slot collection's shortcuts (fields read as views, a day of
// digits not read again as a real number, the countdown's texts converted
// once) against the plain way: each line split into strings and its day read
// as a real number, the texts converted for every plan shown.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/common/BenchRows.h"
#include "bench/common/PairedRounds.h"
#include "bench/common/SamplePlans.h"
#include "calendar/CalendarState.h"
#include "calendar/MonthGrid.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/NumberText.h"
#include "schedule/PlanLine.h"
#include "schedule/Slots.h"

namespace {

using namespace zv::bench;

constexpr std::int32_t kWidth = 1920, kHeight = 1080, kCell = 30;
constexpr int kLines = 100000;

zv::Raster Noise(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    zv::Raster raster(width, height);
    std::mt19937 random(seed);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) raster.SetPixel(x, y, random() & 0xFFFFFFu);
    return raster;
}

// The window: it shows the finished picture where it lies, holding on to it.
class WindowStandIn : public zv::NoCalendarControls {
public:
    std::shared_ptr<const std::uint32_t[]> Picture;
    void ShowPicture(const zv::Raster& picture) override { Picture = picture.Keeper(); }
};

// The floor of the slot collection: the first three colons of each line.
std::size_t ColonScan(const zv::StringList& plans) {
    std::size_t sum = 0;
    for (const std::string& line : plans.Items()) {
        std::size_t found = 0;
        for (std::size_t at = 0; at < line.size() && found < 3; ++at) {
            if (line[at] == ':') {
                sum += at;
                ++found;
            }
        }
    }
    return sum;
}

void Refresh(benchmark::State& run) {
    WindowStandIn window;
    zv::TCalendarState state(window);
    const zv::Raster wallpaper = Noise(kWidth, kHeight, 1);
    state.SetWallpaper(wallpaper);
    state.PanelBitmap = Noise(32 * kCell, 3 * kCell, 2);
    state.CellWidth = kCell;
    state.CellHeight = kCell;
    state.CalendarX = 15;
    state.CalendarY = 20;
    state.HolidayFlags = {1, 0, 0, 0, 0, 0, 1};
    state.SlotOffset1 = 0;
    state.SlotOffset2 = 1;
    state.SelectedDate = zv::EncodeDate(2024, 3, 15);  // 31 days, the 15th selected
    for (std::string& line : SamplePlanLines(kLines, zv::EncodeDate(2019, 1, 1), 3650, 20060218))
        state.Plans().Add(std::move(line));
    const zv::TDateTime date = state.SelectedDate;
    const std::int32_t firstWeekday = zv::FirstWeekday(date);
    const std::int32_t daysInMonth = zv::DaysInMonth(date);
    std::vector<std::uint32_t> copy(static_cast<std::size_t>(kWidth) * kHeight);

    PairedRounds picture, slots, whole, national;
    for (auto _ : run) {
        const double t0 = ThreadCpuSeconds();
        std::memcpy(copy.data(), wallpaper.Data(), copy.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const double t1 = ThreadCpuSeconds();
        // What ShowDate does to the picture; the window shows it where it lies.
        state.RestoreWallpaper();
        state.DrawMonth(firstWeekday, daysInMonth, 15);
        benchmark::DoNotOptimize(state.BufferBitmap.Data());
        benchmark::ClobberMemory();
        const double t2 = ThreadCpuSeconds();
        benchmark::DoNotOptimize(ColonScan(state.Plans()));
        const double t3 = ThreadCpuSeconds();
        zv::CollectSlots(state.Plans(), date + state.SlotOffset1, date + state.SlotOffset2, state.SlotList1,
                         state.SlotList2);
        benchmark::DoNotOptimize(state.SlotList1.Count() + state.SlotList2.Count());
        const double t4 = ThreadCpuSeconds();
        state.ShowDate(date);
        benchmark::DoNotOptimize(window.Picture.get());
        benchmark::ClobberMemory();
        const double t5 = ThreadCpuSeconds();
        state.NationalHolidays = true;  // 20 March is 春分の日
        state.ShowDate(date);
        state.NationalHolidays = false;
        benchmark::DoNotOptimize(window.Picture.get());
        benchmark::ClobberMemory();
        const double t6 = ThreadCpuSeconds();
        national.Add(t6 - t5, t5 - t4);
        picture.Add(t2 - t1, t1 - t0);
        slots.Add(t4 - t3, t3 - t2);
        whole.Add(t5 - t4, (t2 - t1) + (t4 - t3));
        run.SetIterationTime(t5 - t4);
    }
    run.counters["picture_vs_memcpy"] = picture.MedianRatio();
    run.counters["slots_vs_scan"] = slots.MedianRatio();
    run.counters["showdate_vs_sum"] = whole.MedianRatio();
    run.counters["slot_texts"] = state.SlotList1.Count() + state.SlotList2.Count();

    ReportRow({10, "picture refresh 1920x1080 vs one memcpy of the wallpaper", Milliseconds(picture.MedianMeasured()),
               Milliseconds(picture.MedianBaseline()), picture.MedianRatio(), Target::AtMost(3)});
    ReportRow({20, "CollectSlots, 100,000 lines, per line, vs a colon scan",
               Nanoseconds(slots.MedianMeasured() / kLines), Nanoseconds(slots.MedianBaseline() / kLines),
               slots.MedianRatio(), Target::AtMost(4)});
    ReportRow({30, "ShowDate 1920x1080, 100,000 lines, vs the two rows above added",
               Milliseconds(whole.MedianMeasured()), Milliseconds(whole.MedianBaseline()), whole.MedianRatio(),
               Target::AtMost(1.2)});
    ReportRow({35, "ShowDate with national holidays shown vs not shown", Milliseconds(national.MedianMeasured()),
               Milliseconds(national.MedianBaseline()), national.MedianRatio(), Target::AtMost(1.05)});
}
BENCHMARK(Refresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

// CollectSlots without its shortcuts: the same slots, the plain way.
void PlainCollectSlots(const zv::StringList& plans, zv::TDateTime target1, zv::TDateTime target2, zv::StringList& slot1,
                       zv::StringList& slot2) {
    slot1.Clear();
    slot2.Clear();
    for (const std::string& line : plans.Items()) {
        if (line.empty()) continue;
        const zv::SDataSet plan = zv::SplitPlanLine(line);
        const double day = zv::StrToFloat(plan.DayText);
        const double start = day - plan.Number;
        for (const auto& [target, slot] : {std::pair{target1, &slot1}, std::pair{target2, &slot2}}) {
            if (!(start <= target && target <= day)) continue;
            if (target == day) {
                slot->Add(plan.PlanText);
            } else {
                const auto left = static_cast<std::int64_t>(std::nearbyint(day - target));
                slot->Add(plan.PlanText + zv::Sjis(" 残り") + zv::IntToStr(left) + zv::Sjis("日"));
            }
        }
    }
}

void SlotShortcuts(benchmark::State& run) {
    // 10,000 plans over a year, with lead days, so both slots list some.
    zv::StringList plans;
    for (std::string& line : SamplePlanLines(10000, zv::EncodeDate(2024, 1, 1), 365, 20240315))
        plans.Add(std::move(line));
    const zv::TDateTime date = zv::EncodeDate(2024, 3, 15);
    zv::StringList fast1, fast2, plain1, plain2;
    PairedRounds rounds;
    for (auto _ : run) {
        const double t0 = ThreadCpuSeconds();
        zv::CollectSlots(plans, date, date + 1, fast1, fast2);
        const double t1 = ThreadCpuSeconds();
        PlainCollectSlots(plans, date, date + 1, plain1, plain2);
        const double t2 = ThreadCpuSeconds();
        rounds.Add(t1 - t0, t2 - t1);
        run.SetIterationTime(t1 - t0);
    }
    if (fast1.Items() != plain1.Items() || fast2.Items() != plain2.Items())
        run.SkipWithError("the plain collection gave other slots");
    run.counters["shortcuts_vs_plain"] = rounds.MedianRatio();
    ReportRow({21, "  CollectSlots, 10,000 lines, vs the same without its shortcuts",
               Nanoseconds(rounds.MedianMeasured() / 10000), Nanoseconds(rounds.MedianBaseline() / 10000),
               rounds.MedianRatio(), Target::None()});
}
BENCHMARK(SlotShortcuts)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
