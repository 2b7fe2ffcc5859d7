/*
 * Checks the calendar state from the bare grid up to the mouse: how DrawMonth numbers the cells,
 * how DayAt turns a pixel into a day, and how clicks on the picture use both. The grid is indexed
 * [weekday][row] with Sunday as weekday 0, and 0 marks a cell without a day. The first two groups
 * set the state's fields directly. The click tests go through CalendarFixture's Start, which
 * leaves the control log empty, so an entry found afterwards comes from the click.
 */
#include <gtest/gtest.h>

#include <climits>

#include "CalendarFixture.h"
#include "calendar/MonthGrid.h"

namespace zv::test {
namespace {

using test::PrintTo;

// The grid alone: no pictures, so the cells are 0 wide and nothing is drawn.
class DayGridFill : public testing::Test {
protected:
    void Fill(int year, int month) {
        const TDateTime date = EncodeDate(year, month, 1);
        state.DrawMonth(FirstWeekday(date), DaysInMonth(date), 0);
    }
    // Counts over the whole grid, so a number left in a cell that the single checks do not look at
    // still shows up as a wrong total.
    int CountDays() const {
        int count = 0;
        for (const auto& column : state.DayGrid)
            for (std::int16_t day : column) count += day != 0;
        return count;
    }
    FakeControls controls;
    // Must stay below controls: the state is built on them and calls them later, and reverse
    // destruction order lets them outlive it.
    zv::TCalendarState state{controls};
};

TEST_F(DayGridFill, June2024StartsOnSaturdayAndReachesTheSixthRow) {
    Fill(2024, 6);
    EXPECT_EQ(state.DayGrid[6][0], 1);
    EXPECT_EQ(state.DayGrid[5][0], 0);
    EXPECT_EQ(state.DayGrid[0][1], 2);
    // Day d has index 6 + d - 1 in this month, with column index % 7 and row index / 7: the 29th
    // is 34, cell [6][4], and the 30th is 35, cell [0][5].
    EXPECT_EQ(state.DayGrid[6][4], 29);
    EXPECT_EQ(state.DayGrid[0][5], 30);
    EXPECT_EQ(state.DayGrid[1][5], 0);
    EXPECT_EQ(CountDays(), 30);
}

TEST_F(DayGridFill, September2024LeavesTheSixthRowEmpty) {
    Fill(2024, 9);
    EXPECT_EQ(state.DayGrid[0][0], 1);
    EXPECT_EQ(state.DayGrid[1][4], 30);
    for (int w = 0; w < 7; ++w) EXPECT_EQ(state.DayGrid[w][5], 0) << "weekday " << w;
    EXPECT_EQ(CountDays(), 30);
}

// The longer month has to come first. If a fill wrote only its own days, June's 23 to 30 would
// remain in rows 4 and 5, which February 2015 does not reach.
TEST_F(DayGridFill, ANewMonthClearsTheOldOne) {
    Fill(2024, 6);  // uses row 5
    Fill(2015, 2);  // 28 days from a Sunday: four rows
    EXPECT_EQ(state.DayGrid[0][0], 1);
    EXPECT_EQ(state.DayGrid[6][3], 28);
    for (int w = 0; w < 7; ++w) {
        EXPECT_EQ(state.DayGrid[w][4], 0);
        EXPECT_EQ(state.DayGrid[w][5], 0);
    }
    EXPECT_EQ(CountDays(), 28);
}

// ---- DayAt ----

class DayAtPoints : public DayGridFill {
protected:
    // Spreads the 7 x 6 cells over x 15 to 224 and y 20 to 139. Each cell gets its own value, 100
    // + 10 * weekday + row, so a wrong answer tells which cell was hit; 0 is not among them and
    // can only mean a miss.
    void SetUp() override {
        state.CalendarX = 15;
        state.CalendarY = 20;
        state.CellWidth = 30;
        state.CellHeight = 20;
        for (int w = 0; w < 7; ++w)
            for (int k = 0; k < 6; ++k) state.DayGrid[w][k] = static_cast<std::int16_t>(100 + w * 10 + k);
    }
};

struct PointCase {
    const char* name;
    std::int32_t x, y;
    std::int16_t day;
};

class DayAtPoint : public DayAtPoints, public testing::WithParamInterface<PointCase> {};

TEST_P(DayAtPoint, FindsTheCellUnderThePoint) { EXPECT_EQ(state.DayAt(GetParam().x, GetParam().y), GetParam().day); }

// Both far edges are exclusive: (224, 139) is 209 / 30 = 6 and 119 / 20 = 5, cell value 165, while
// x 225 or y 140 is already outside.
INSTANTIATE_TEST_SUITE_P(DayGrid, DayAtPoint,
                         testing::Values(PointCase{"GridCorner", 15, 20, 100}, PointCase{"LastPixel", 224, 139, 165},
                                         PointCase{"RightOfTheGrid", 225, 60, 0},
                                         PointCase{"BelowTheGrid", 100, 140, 0}, PointCase{"LeftOfTheGrid", 14, 20, 0},
                                         PointCase{"AboveTheGrid", 15, 19, 0},
                                         PointCase{"SecondColumnStarts", 45, 39, 110},
                                         PointCase{"SecondRowStarts", 44, 40, 101},
                                         PointCase{"FarNegative", INT32_MIN, INT32_MIN, 0},
                                         PointCase{"FarPositive", INT32_MAX, INT32_MAX, 0}),
                         RowName{});

// The point is the grid's own origin, which hits a cell at normal sizes. One zero dimension is
// enough for a miss, and it must not end in a division by zero.
TEST_F(DayAtPoints, NothingIsHitWhileTheCellsAreEmpty) {
    state.CellWidth = 0;
    EXPECT_EQ(state.DayAt(15, 20), 0);
    state.CellWidth = 30;
    state.CellHeight = 0;
    EXPECT_EQ(state.DayAt(15, 20), 0);
}

TEST_F(DayAtPoints, ACalendarAtTheEdgesOfTheRangeNeitherOverflowsNorMisses) {
    state.CalendarX = INT32_MAX - 40;
    state.CalendarY = INT32_MIN;
    EXPECT_EQ(state.DayAt(INT32_MAX, INT32_MIN + 20), 111);
    // The true distance is far below zero. A 32-bit subtraction would wrap it to 41, which lands
    // in column 1 and reports a day.
    EXPECT_EQ(state.DayAt(INT32_MIN, INT32_MIN), 0);
    state.CalendarX = INT32_MIN;
    state.CalendarY = INT32_MAX - 5;
    EXPECT_EQ(state.DayAt(INT32_MAX, INT32_MAX), 0);  // 2^32 - 1 to the right: outside
    EXPECT_EQ(state.DayAt(INT32_MIN + 209, INT32_MAX), 160);
    state.CellWidth = INT32_MAX;
    state.CellHeight = INT32_MAX;
    EXPECT_EQ(state.DayAt(INT32_MAX, INT32_MAX), 120);  // 2^32 - 1 over cells of 2^31 - 1
}

// ---- clicks on the picture ----

// 640 x 400 wallpaper, cells of 20 x 20, calendar at (15, 20); shown month
// June 2024, 12 June selected.
class PictureClicks : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        // The cell size follows from the second raster: 640 / 32 = 20 wide and 60 / 3 = 20 high.
        Start(SolidRaster(640, 400, 0x336699), SolidRaster(640, 60, 0));
        ASSERT_EQ(state.CellWidth, 20);
        ASSERT_EQ(state.CellHeight, 20);
    }
};

struct ClickCase {
    const char* name;
    std::int32_t x, y;
    int year, month, day;  // selected afterwards
    bool refreshed;
};

class PictureClick : public PictureClicks, public testing::WithParamInterface<ClickCase> {};

TEST_P(PictureClick, StepsPicksOrIgnores) {
    const ClickCase& c = GetParam();
    state.ImageFrontMouseDown(c.x, c.y);
    EXPECT_EQ(state.SelectedDate, EncodeDate(c.year, c.month, c.day));
    EXPECT_EQ(state.SelectedYear, c.year);
    EXPECT_EQ(state.SelectedMonth, c.month);
    EXPECT_EQ(state.SelectedDay, c.day);
    // A click that hits nothing must leave the controls alone as well as the date, so the log is
    // compared in both directions.
    EXPECT_EQ(!controls.Log.empty(), c.refreshed);
}

// The corners are one cell in size. The left one covers x 0 to 19, the right one starts only at
// 621 because 640 - 20 = 620 itself is excluded, and both end above y 20. The grid spans x 15 to
// 154 and y 20 to 139.
INSTANTIATE_TEST_SUITE_P(DayGrid, PictureClick,
                         testing::Values(ClickCase{"LeftCornerOrigin", 0, 0, 2024, 5, 12, true},
                                         ClickCase{"LeftCornerLastPixel", 19, 19, 2024, 5, 12, true},
                                         ClickCase{"LeftCornerEdgeExcluded", 20, 5, 2024, 6, 12, false},
                                         ClickCase{"RightCornerEdgeExcluded", 620, 5, 2024, 6, 12, false},
                                         ClickCase{"RightCornerFirstPixel", 621, 5, 2024, 7, 12, true},
                                         ClickCase{"RightCornerLastPixel", 639, 19, 2024, 7, 12, true},
                                         ClickCase{"BelowTheRightCorner", 630, 20, 2024, 6, 12, false},
                                         ClickCase{"FirstSaturday", 15 + 6 * 20, 20, 2024, 6, 1, true},
                                         ClickCase{"LastDay", 15 + 5, 20 + 5 * 20 + 19, 2024, 6, 30, true},
                                         ClickCase{"EmptyCellBeforeTheFirst", 15 + 2 * 20, 25, 2024, 6, 12, false},
                                         ClickCase{"EmptyCellAfterTheLast", 15 + 3 * 20, 125, 2024, 6, 12, false},
                                         ClickCase{"OutsideEverything", 400, 300, 2024, 6, 12, false}),
                         RowName{});

TEST_F(PictureClicks, TheCornerWinsWhereTheCalendarOverlapsIt) {
    // Calendar at (0, 0): its first cell lies in the left corner.
    state.CalendarX = 0;
    state.CalendarY = 0;
    state.SelectedDate = EncodeDate(2024, 9, 12);
    state.ShowDate(state.SelectedDate);  // 1 September is a Sunday: cell [0][0]
    // Proves that the point is a day and a corner at once; picking the day would select 1
    // September instead of stepping to August.
    ASSERT_EQ(state.DayAt(5, 5), 1);
    state.ImageFrontMouseDown(5, 5);
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 8, 12));
}

TEST_F(PictureClicks, TheMovedPointerDecidesWhetherADoubleClickOpensTheDialog) {
    state.ImageFrontMouseMove(15 + 6 * 20 + 3, 22);  // 1 June
    EXPECT_EQ(state.MouseX, 15 + 6 * 20 + 3);
    EXPECT_EQ(state.MouseY, 22);
    EXPECT_TRUE(state.DblClickOpensEntryDialog());
    state.ImageFrontMouseMove(15, 20);  // empty cell before the first
    EXPECT_FALSE(state.DblClickOpensEntryDialog());
    state.ImageFrontMouseMove(0, 0);  // a corner is no day
    EXPECT_FALSE(state.DblClickOpensEntryDialog());
    state.ImageFrontMouseMove(-5, -5);
    EXPECT_FALSE(state.DblClickOpensEntryDialog());
}

TEST_F(CalendarFixture, WithoutAPanelSheetNoClickDoesAnything) {
    Start(SolidRaster(640, 400, 0x336699), SolidRaster(31, 2, 0));  // cells 0 x 0
    EXPECT_EQ(state.CellWidth, 0);
    EXPECT_EQ(state.CellHeight, 0);
    // With cells of 20 x 20 the first two points would be the corners and the third the calendar's
    // origin; at size 0 none of these areas contains a pixel.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 0}, std::pair{15, 20}, std::pair{100, 100}}) {
        state.ImageFrontMouseDown(x, y);
        state.ImageFrontMouseMove(x, y);
        EXPECT_FALSE(state.DblClickOpensEntryDialog());
    }
    EXPECT_TRUE(controls.Log.empty());
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 6, 12));
}

}  // namespace
}  // namespace zv::test
