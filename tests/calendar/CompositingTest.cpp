#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "CalendarFixture.h"
#include "calendar/MonthGrid.h"

namespace zv::test {
namespace {

using test::PrintTo;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// The picture a refresh must give, pixel by pixel: each day's cell is
// (((wallpaper AND mask) AND highlight mask) OR glyph) OR highlight glyph,
// the highlight parts only for the selected day, glyphs from the holiday row
// on flagged weekdays and on the national days off given; every other pixel
// is the wallpaper's.
Raster ExpectedPicture(const TCalendarState& s, TDateTime date, const std::vector<int>& nationalDaysOff = {}) {
    Raster out = s.WallBitmap;
    const int cw = s.CellWidth, ch = s.CellHeight;
    const int first = FirstWeekday(date), days = DaysInMonth(date), selected = DecodeDate(date).Day;
    for (int i = 0; i < days; ++i) {
        const int p = first + i, w = p % 7, k = p / 7;
        const bool dayOff = s.HolidayFlags[static_cast<std::size_t>(w)] != 0 ||
                            std::count(nationalDaysOff.begin(), nationalDaysOff.end(), i + 1) != 0;
        const int row = dayOff ? 1 : 0;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                const std::int64_t dx = std::int64_t{s.CalendarX} + std::int64_t{w} * cw + x;
                const std::int64_t dy = std::int64_t{s.CalendarY} + std::int64_t{k} * ch + y;
                if (dx < 0 || dy < 0 || dx >= out.Width() || dy >= out.Height()) continue;
                const auto px = static_cast<std::int32_t>(dx), py = static_cast<std::int32_t>(dy);
                std::uint32_t v = out.Pixel(px, py) & s.PanelBitmap.Pixel(i * cw + x, 2 * ch + y);
                if (i + 1 == selected) v &= s.PanelBitmap.Pixel(31 * cw + x, 2 * ch + y);
                v |= s.PanelBitmap.Pixel(i * cw + x, row * ch + y);
                if (i + 1 == selected) v |= s.PanelBitmap.Pixel(31 * cw + x, row * ch + y);
                out.SetPixel(px, py, v);
            }
        }
    }
    return out;
}

// Each cell of a 650 x 60 sheet (cells 20 x 20, 10 spare columns) holds the
// same three test pixels in its top row: white mask over a black glyph,
// white mask under glyph (0, 0, 255), black mask under glyph (255, 0, 0).
Raster ThreePixelSheet() {
    Raster sheet = SolidRaster(650, 60, kWhite);
    for (int c = 0; c < 32; ++c) {
        for (int r = 0; r < 2; ++r) {
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x) sheet.SetPixel(c * 20 + x, r * 20 + y, kBlack);
            if (c == 31) continue;  // the highlight adds nothing here
            sheet.SetPixel(c * 20 + 1, r * 20, 0x0000FF);
            sheet.SetPixel(c * 20 + 2, r * 20, 0xFF0000);
        }
        if (c != 31) sheet.SetPixel(c * 20 + 2, 40, kBlack);
    }
    return sheet;  // columns 640 to 649 stay white: read, they would show
}

TEST_F(CalendarFixture, MaskAndGlyphCombineAsTheSheetSays) {
    Start(SolidRaster(300, 200, 0xC86432), ThreePixelSheet());  // wallpaper (200, 100, 50)
    EXPECT_EQ(state.CellWidth, 20);
    EXPECT_EQ(state.CellHeight, 20);
    const Raster& picture = controls.Picture;
    // 1 June 2024 is a Saturday: cell [6][0] at (15 + 120, 20).
    EXPECT_EQ(picture.Pixel(135, 20), Raster::Rgb(200, 100, 50));
    EXPECT_EQ(picture.Pixel(136, 20), Raster::Rgb(200, 100, 255));
    EXPECT_EQ(picture.Pixel(137, 20), Raster::Rgb(255, 0, 0));
    EXPECT_EQ(picture.Pixel(134, 20), Raster::Rgb(200, 100, 50));  // last pixel of the empty Friday cell
    EXPECT_TRUE(SamePixels(picture, ExpectedPicture(state, state.SelectedDate)));
}

// A sheet whose glyph rows tell apart where each part came from: ordinary
// glyph 0x000010, ordinary highlight 0x001000, holiday glyph 0x100000,
// holiday highlight 0x200000; all masks white, wallpaper black.
Raster TaggedSheet() {
    Raster sheet = SolidRaster(32 * 8, 3 * 8, kWhite);
    for (int c = 0; c < 32; ++c)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                sheet.SetPixel(c * 8 + x, y, c == 31 ? 0x001000 : 0x000010);
                sheet.SetPixel(c * 8 + x, 8 + y, c == 31 ? 0x200000 : 0x100000);
            }
    return sheet;
}

struct RowCase {
    const char* name;
    int day;       // selected, June 2024
    int shownDay;  // the cell looked at
    std::uint32_t colour;
};

class GlyphRows : public CalendarFixture, public testing::WithParamInterface<RowCase> {};

TEST_P(GlyphRows, ComeFromTheHolidayRowOnFlaggedWeekdays) {
    const RowCase& c = GetParam();
    Start(SolidRaster(100, 80, kBlack), TaggedSheet(), [](OptionValues& v) { v.CalendarX = v.CalendarY = 0; });
    state.SelectedDate = EncodeDate(2024, 6, c.day);
    state.ShowDate(state.SelectedDate);
    const int p = FirstWeekday(state.SelectedDate) + c.shownDay - 1;
    const int x = (p % 7) * 8 + 3, y = (p / 7) * 8 + 3;
    EXPECT_EQ(controls.Picture.Pixel(x, y), 0xFF000000u | c.colour);
}

INSTANTIATE_TEST_SUITE_P(Compositing, GlyphRows,
                         testing::Values(RowCase{"SelectedSaturday", 15, 15, 0x300000},
                                         RowCase{"SelectedSunday", 16, 16, 0x300000},
                                         RowCase{"SelectedWednesday", 12, 12, 0x001010},
                                         RowCase{"OtherSaturday", 12, 22, 0x100000},
                                         RowCase{"OtherMonday", 15, 17, 0x000010}),
                         RowName{});

struct LayoutCase {
    const char* name;
    std::int32_t calendarX, calendarY;
    std::array<std::uint8_t, 7> holidays;
    int year, month, day;
};

class WholePicture : public CalendarFixture, public testing::WithParamInterface<LayoutCase> {};

TEST_P(WholePicture, IsTheWallpaperWithEachDayStamped) {
    const LayoutCase& c = GetParam();
    Start(NoiseRaster(300, 240, 1), NoiseRaster(960, 90, 2), [&](OptionValues& v) {
        v.CalendarX = c.calendarX;
        v.CalendarY = c.calendarY;
        v.HolidayFlags = c.holidays;
    });
    state.SelectedDate = EncodeDate(c.year, c.month, c.day);
    state.ShowDate(state.SelectedDate);
    EXPECT_TRUE(SamePixels(controls.Picture, ExpectedPicture(state, state.SelectedDate)));
    EXPECT_TRUE(SamePixels(state.BufferBitmap, controls.Picture));
    EXPECT_EQ(state.BufferBitmap.Mode(), CopyMode::Copy);
}

constexpr std::array<std::uint8_t, 7> kWeekend{1, 0, 0, 0, 0, 0, 1};
constexpr std::array<std::uint8_t, 7> kMondayOnly{0, 1, 0, 0, 0, 0, 0};
constexpr std::array<std::uint8_t, 7> kNone{};

INSTANTIATE_TEST_SUITE_P(
    Compositing, WholePicture,
    testing::Values(LayoutCase{"DefaultPlaceWeekday", 15, 20, kWeekend, 2024, 6, 12},
                    LayoutCase{"SelectedHoliday", 15, 20, kWeekend, 2024, 6, 29},
                    LayoutCase{"MondayHolidays", 15, 20, kMondayOnly, 2024, 6, 10},
                    LayoutCase{"NoHolidays", 15, 20, kNone, 2024, 9, 1},
                    LayoutCase{"CutLeftAndTop", -150, -40, kWeekend, 2024, 6, 30},
                    LayoutCase{"CutRightAndBottom", 200, 180, kWeekend, 2024, 6, 1},
                    LayoutCase{"NearTheTopOfTheRange", INT32_MAX, INT32_MAX, kWeekend, 2024, 6, 12},
                    LayoutCase{"NearTheBottomOfTheRange", INT32_MIN, INT32_MIN, kWeekend, 2024, 6, 12},
                    LayoutCase{"JustInsideFromFarLeft", -209, 0, kWeekend, 2024, 6, 2},
                    LayoutCase{"FarRightOnly", INT32_MAX - 100, 10, kWeekend, 2024, 6, 2}),
    RowName{});

// May 2026: 憲法記念日 on Sunday the 3rd, みどりの日 and こどもの日 on the
// 4th and 5th, so its day off moves to Wednesday the 6th.
struct NationalCase {
    const char* name;
    bool shown;
    int selected;
    std::vector<int> daysOff;  // drawn from the holiday row besides the weekend
};

class NationalHolidayPicture : public CalendarFixture, public testing::WithParamInterface<NationalCase> {};

TEST_P(NationalHolidayPicture, IsTheWallpaperWithTheDaysOffFromTheHolidayRow) {
    const NationalCase& c = GetParam();
    Start(NoiseRaster(300, 240, 9), NoiseRaster(960, 90, 10), [&](OptionValues& v) { v.NationalHolidays = c.shown; });
    state.SelectedDate = EncodeDate(2026, 5, c.selected);
    state.ShowDate(state.SelectedDate);
    EXPECT_TRUE(SamePixels(controls.Picture, ExpectedPicture(state, state.SelectedDate, c.daysOff)));
}

INSTANTIATE_TEST_SUITE_P(Compositing, NationalHolidayPicture,
                         testing::Values(NationalCase{"Shown", true, 12, {3, 4, 5, 6}},
                                         NationalCase{"ShownWithTheSubstituteSelected", true, 6, {3, 4, 5, 6}},
                                         NationalCase{"NotShown", false, 12, {}},
                                         NationalCase{"NotShownWithTheSubstituteSelected", false, 6, {}}),
                         RowName{});

// Turned on and off from the settings, the next refresh follows.
TEST_F(CalendarFixture, NationalHolidaysFollowTheSettingAtTheNextRefresh) {
    Start(NoiseRaster(300, 240, 11), NoiseRaster(960, 90, 12));
    state.SelectedDate = EncodeDate(2026, 5, 12);
    controls.SettingsDialog = [&] {
        ChosenSettings chosen = state.CurrentSettings();
        chosen.Options.NationalHolidays = true;
        return chosen;
    };
    state.N1Click();
    EXPECT_TRUE(SamePixels(controls.Picture, ExpectedPicture(state, state.SelectedDate, {3, 4, 5, 6})));
    EXPECT_EQ(ReadLineFile(folder.PathOf(kOptionFileName)).back(), "1");
    controls.SettingsDialog = [&] {
        ChosenSettings chosen = state.CurrentSettings();
        chosen.Options.NationalHolidays = false;
        return chosen;
    };
    state.N1Click();
    EXPECT_TRUE(SamePixels(controls.Picture, ExpectedPicture(state, state.SelectedDate)));
    EXPECT_EQ(ReadLineFile(folder.PathOf(kOptionFileName)).size(), 34u);
}

TEST_F(CalendarFixture, APickedDayChangesOnlyTheOldAndTheNewCell) {
    Start(NoiseRaster(300, 240, 3), NoiseRaster(960, 90, 4));
    const Raster before = controls.Picture;  // 12 June selected
    const auto cellOf = [&](int day) {
        const int p = FirstWeekday(state.SelectedDate) + day - 1;
        return Rect{15 + (p % 7) * 30, 20 + (p / 7) * 30, 15 + (p % 7 + 1) * 30, 20 + (p / 7 + 1) * 30};
    };
    const Rect oldCell = cellOf(12), newCell = cellOf(20);
    state.ImageFrontMouseDown(newCell.Left + 7, newCell.Top + 9);
    ASSERT_EQ(state.SelectedDay, 20);

    const auto inside = [](const Rect& r, int x, int y) {
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    };
    int changedOld = 0, changedNew = 0, changedElsewhere = 0;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x) {
            if (before.Pixel(x, y) == controls.Picture.Pixel(x, y)) continue;
            if (inside(oldCell, x, y))
                ++changedOld;
            else if (inside(newCell, x, y))
                ++changedNew;
            else
                ++changedElsewhere;
        }
    EXPECT_GT(changedOld, 0);
    EXPECT_GT(changedNew, 0);
    EXPECT_EQ(changedElsewhere, 0);
}

TEST_F(CalendarFixture, TheNextRefreshStartsFromTheWholeWallpaperAgain) {
    Start(NoiseRaster(300, 240, 5), NoiseRaster(960, 90, 6));
    EXPECT_EQ(state.BufferBitmap.Mode(), CopyMode::Copy);
    state.N2Click();  // July 2024: a different set of cells
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 7, 12));
    EXPECT_TRUE(SamePixels(controls.Picture, ExpectedPicture(state, state.SelectedDate)));
}

TEST_F(CalendarFixture, ANarrowOrLowSheetLeavesTheBareWallpaper) {
    const Raster wall = NoiseRaster(120, 90, 7);
    Start(wall, NoiseRaster(640, 2, 8));
    EXPECT_EQ(state.CellWidth, 20);
    EXPECT_EQ(state.CellHeight, 0);
    EXPECT_TRUE(SamePixels(controls.Picture, wall));
    EXPECT_EQ(state.DayGrid[6][0], 1);  // the grid is filled all the same
}

}  // namespace
}  // namespace zv::test
