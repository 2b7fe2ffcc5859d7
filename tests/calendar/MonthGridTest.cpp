/*
 * Tests the date arithmetic under the month view, and the check that tells a bitmap wallpaper by
 * its path. The functions are called directly with no calendar state, mostly through tables whose
 * first field names the case. Weekdays count from Sunday as 0. Dates run from 1 January of year 1
 * to 31 December 9999, and leaving that range has to raise ConversionError rather than give a
 * wrapped or clamped date.
 */
#include <gtest/gtest.h>

#include "calendar/MonthGrid.h"
#include "platform/texts/Errors.h"

namespace zv {
namespace {

struct MonthCase {
    const char* name;
    int year, month, day;
    std::int32_t firstWeekday, days;
};
// Google Test finds this through the argument's namespace and prints the case's name in failure
// messages; without it the struct would appear as raw bytes.
void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.name; }

class MonthShape : public testing::TestWithParam<MonthCase> {};

TEST_P(MonthShape, FirstWeekdayAndLength) {
    const MonthCase& c = GetParam();
    const TDateTime date = EncodeDate(c.year, c.month, c.day);
    // The weekday is that of the month's first day, whatever day is passed in: 30 June 2024 is
    // itself a Sunday, 0, yet the answer is 6 for Saturday the 1st.
    EXPECT_EQ(FirstWeekday(date), c.firstWeekday);
    EXPECT_EQ(DaysInMonth(date), c.days);
}

INSTANTIATE_TEST_SUITE_P(
    MonthGrid, MonthShape,
    testing::Values(MonthCase{"June2024First", 2024, 6, 1, 6, 30}, MonthCase{"June2024Last", 2024, 6, 30, 6, 30},
                    MonthCase{"September2024", 2024, 9, 17, 0, 30}, MonthCase{"February1900", 1900, 2, 10, 4, 28},
                    MonthCase{"February2000", 2000, 2, 29, 2, 29}, MonthCase{"February2024", 2024, 2, 1, 4, 29},
                    MonthCase{"February2023", 2023, 2, 28, 3, 28}, MonthCase{"April2024", 2024, 4, 30, 1, 30},
                    MonthCase{"December2024", 2024, 12, 9, 0, 31}, MonthCase{"March2024", 2024, 3, 31, 5, 31},
                    MonthCase{"Year1January", 1, 1, 1, 1, 31}, MonthCase{"Year9999December", 9999, 12, 31, 3, 31}),
    [](const auto& info) { return std::string(info.param.name); });

struct FebruaryCase {
    const char* name;
    int year;
    std::int32_t days;
};
void PrintTo(const FebruaryCase& c, std::ostream* os) { *os << c.name; }

class FebruaryLength : public testing::TestWithParam<FebruaryCase> {};

TEST_P(FebruaryLength, FollowsTheGregorianLeapYears) {
    EXPECT_EQ(DaysInMonth(EncodeDate(GetParam().year, 2, 1)), GetParam().days);
}

// A century year is a leap year only when 400 divides it: 1900 and 2100 keep 28 days although 4
// divides them, and 2000 has 29.
INSTANTIATE_TEST_SUITE_P(MonthGrid, FebruaryLength,
                         testing::Values(FebruaryCase{"Div4", 2024, 29}, FebruaryCase{"NotDiv4", 2023, 28},
                                         FebruaryCase{"Div100", 1900, 28}, FebruaryCase{"Div400", 2000, 29},
                                         FebruaryCase{"Year2100", 2100, 28}, FebruaryCase{"Year4", 4, 29}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses a common year so that February matches the 28 in the table.
TEST(MonthGrid, EveryMonthHasItsLength) {
    const std::int32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(EncodeDate(2023, m, 1)), lengths[m - 1]) << m;
}

TEST(MonthGrid, DaysOutsideTheCalendarHaveNoMonth) {
    // Adding or subtracting 1 moves a date by one day, which reaches the first day outside on
    // either side without asking EncodeDate for an invalid one.
    EXPECT_THROW(DaysInMonth(EncodeDate(1, 1, 1) - 1), ConversionError);
    EXPECT_THROW(DaysInMonth(EncodeDate(9999, 12, 31) + 1), ConversionError);
}

struct StepCase {
    const char* name;
    int year, month, day;
    std::int32_t n;
    int toYear, toMonth, toDay;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class MonthStep : public testing::TestWithParam<StepCase> {};

// The month moves first, with carry into the year, and the day is then cut to the new month's
// length: 31 May 2024 plus 11 is April 2025, so the 31st becomes the 30th. A day that fits is
// kept, so 28 February plus 1 gives 28 March and not the month's end.
TEST_P(MonthStep, MovesTheMonthAndClampsTheDay) {
    const StepCase& c = GetParam();
    EXPECT_EQ(MonthStepped(EncodeDate(c.year, c.month, c.day), c.n), EncodeDate(c.toYear, c.toMonth, c.toDay));
}

INSTANTIATE_TEST_SUITE_P(MonthGrid, MonthStep,
                         testing::Values(StepCase{"Jan31To2023Feb", 2023, 1, 31, 1, 2023, 2, 28},
                                         StepCase{"Jan31To2024Feb", 2024, 1, 31, 1, 2024, 2, 29},
                                         StepCase{"Jan1BackToDecember", 2024, 1, 1, -1, 2023, 12, 1},
                                         StepCase{"Mar31BackToLeapFeb", 2024, 3, 31, -1, 2024, 2, 29},
                                         StepCase{"Mar31BackToFeb2100", 2100, 3, 31, -1, 2100, 2, 28},
                                         StepCase{"Dec31ToNextJan", 2023, 12, 31, 1, 2024, 1, 31},
                                         StepCase{"Feb28StaysClamped", 2023, 2, 28, 1, 2023, 3, 28},
                                         StepCase{"ThirteenForward", 2023, 11, 15, 13, 2024, 12, 15},
                                         StepCase{"ThirteenBack", 2024, 2, 15, -13, 2023, 1, 15},
                                         StepCase{"TwelveBack", 2024, 2, 29, -12, 2023, 2, 28},
                                         StepCase{"ElevenForwardWraps", 2024, 5, 31, 11, 2025, 4, 30},
                                         StepCase{"TwelveForwardFromLeapDay", 2024, 2, 29, 12, 2025, 2, 28},
                                         StepCase{"ThirteenBackFromJan31", 2024, 1, 31, -13, 2022, 12, 31},
                                         StepCase{"TwentyFiveForward", 2023, 11, 30, 25, 2025, 12, 30},
                                         StepCase{"ZeroStays", 2024, 6, 12, 0, 2024, 6, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonthGrid, StepsBeyondTheCalendarAreAConversionError) {
    EXPECT_THROW(MonthStepped(EncodeDate(9999, 12, 1), 1), ConversionError);
    EXPECT_THROW(MonthStepped(EncodeDate(1, 1, 1), -1), ConversionError);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow. The counts
    // below amount to more than 166 million years; a sum that wrapped could come back as a valid
    // month.
    EXPECT_THROW(MonthStepped(EncodeDate(2024, 1, 1), INT32_MIN), ConversionError);
    EXPECT_THROW(MonthStepped(EncodeDate(2000, 1, 1), 2000000000), ConversionError);
    EXPECT_THROW(MonthStepped(EncodeDate(2000, 1, 1), -2000000000), ConversionError);
    EXPECT_THROW(MonthStepped(EncodeDate(2000, 1, 1), INT32_MAX), ConversionError);
}

struct KindCase {
    const char* name;
    const char* path;
    bool bitmap;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class WallpaperKind : public testing::TestWithParam<KindCase> {};

// The last dot is searched in the whole path, folders included, and letter case is ignored.
// "/x.bmp/wall" therefore counts as a bitmap, and "a.bmpx" does too because only three bytes are
// compared. Without a dot the path's first three bytes decide, as in "bmpwall". Fewer than three
// bytes, as in "Wall.bm" or an empty path, never match.
TEST_P(WallpaperKind, ComesFromTheThreeBytesAfterTheLastDot) {
    EXPECT_EQ(WallpaperIsBitmap(GetParam().path), GetParam().bitmap);
}

INSTANTIATE_TEST_SUITE_P(
    MonthGrid, WallpaperKind,
    testing::Values(KindCase{"UpperCaseBmp", "/pics/Wall.BMP", true}, KindCase{"LongerExtension", "/pics/a.bmpx", true},
                    KindCase{"MixedCase", "/pics/w.bMp", true}, KindCase{"Jpeg", "/pics/Wall.jpeg", false},
                    KindCase{"Png", "/pics/Wall.png", false}, KindCase{"ShortBm", "/pics/Wall.bm", false},
                    KindCase{"DotInFolderOnly", "/pics.old/wall", false},
                    KindCase{"DotInBmpFolderCounts", "/x.bmp/wall", true}, KindCase{"NoDotAtAll", "bmpwall", true},
                    KindCase{"TrailingDot", "/pics/wall.", false}, KindCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv
