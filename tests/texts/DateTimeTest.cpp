/*
 * Exercises the conversion between calendar dates and serial day numbers, together with weekdays,
 * captions and the current date. A serial counts days from 30 December 1899, which is 0, and its
 * fraction is the time of day. Dates and serials outside the years 1 to 9999 must raise
 * ConversionError with one fixed text. Today can be replaced by a test clock that stays in place
 * until it is reset, so the fixture for it resets it after each test.
 */
#include <gtest/gtest.h>

#include "platform/texts/CodePage932.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/Errors.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RowName.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace zv::test {
namespace {

using test::PrintTo;

// Expected for every refusal here, whether it comes from encoding, decoding or asking for the
// weekday.
const std::string kBadDate = "日付に変換できない値が渡されました";

struct DateRow {
    std::string name;
    int year, month, day;
    // Whole days only, negative before 30 December 1899.
    double serial;
    int weekday;  // 1 = Sunday
};

class KnownDate : public ::testing::TestWithParam<DateRow> {};

TEST_P(KnownDate, EncodesDecodesAndNamesItsWeekday) {
    const DateRow& row = GetParam();
    EXPECT_EQ(EncodeDate(row.year, row.month, row.day), row.serial);
    DateParts parts = DecodeDate(row.serial);
    EXPECT_EQ(parts.Year, row.year);
    EXPECT_EQ(parts.Month, row.month);
    EXPECT_EQ(parts.Day, row.day);
    EXPECT_EQ(DayOfWeek(row.serial), row.weekday);
}

// NotLeap1900 shows that 1900 has no 29 February: 1 January is 2, and 31 + 28 days later is 61.
// The weekday is the serial modulo 7, with 0 standing for 7: 45445 leaves 1, a Sunday. Negative
// serials need a remainder that is not negative, so -1 counts as 6, a Friday. FirstDay and LastDay
// are the two ends of the accepted range.
INSTANTIATE_TEST_SUITE_P(
    DateTime, KnownDate,
    ::testing::Values(DateRow{"DayZero", 1899, 12, 30, 0, 7}, DateRow{"DayBefore", 1899, 12, 29, -1, 6},
                      DateRow{"Year1900", 1900, 1, 1, 2, 2}, DateRow{"NotLeap1900", 1900, 3, 1, 61, 5},
                      DateRow{"Y2K", 2000, 1, 1, 36526, 7}, DateRow{"LeapDay2000", 2000, 2, 29, 36585, 3},
                      DateRow{"FirstFiveDigitDay", 1927, 5, 18, 10000, 4},
                      DateRow{"LastFiveDigitDay", 2173, 10, 13, 99999, 4},
                      DateRow{"SundayInJune", 2024, 6, 2, 45445, 1}, DateRow{"FirstDay", 1, 1, 1, -693593, 2},
                      DateRow{"LastDay", 9999, 12, 31, 2958465, 6}),
    RowName{});

struct BadDateRow {
    std::string name;
    int year, month, day;
};

class ImpossibleDate : public ::testing::TestWithParam<BadDateRow> {};

TEST_P(ImpossibleDate, RaisesTheConversionError) {
    const BadDateRow& row = GetParam();
    EXPECT_EQ(MessageOf<ConversionError>([&] { EncodeDate(row.year, row.month, row.day); }), kBadDate);
}

// 1900 is divisible by 100 but not by 400, so its 29 February is refused, while the one in 2000 is
// accepted above. YearHuge would pass as the year 4464 if it were cut to 16 bits before the range
// check.
INSTANTIATE_TEST_SUITE_P(DateTime, ImpossibleDate,
                         ::testing::Values(BadDateRow{"Feb29NonLeap", 2023, 2, 29},
                                           BadDateRow{"Feb29In1900", 1900, 2, 29}, BadDateRow{"April31", 2024, 4, 31},
                                           BadDateRow{"Day0", 2024, 1, 0}, BadDateRow{"Day32", 2024, 1, 32},
                                           BadDateRow{"Month0", 2024, 0, 1}, BadDateRow{"Month13", 2024, 13, 1},
                                           BadDateRow{"NegativeMonth", 2024, -1, 1}, BadDateRow{"Year0", 0, 1, 1},
                                           BadDateRow{"Year10000", 10000, 1, 1}, BadDateRow{"YearHuge", 70000, 1, 1}),
                         RowName{});

struct DecodeRow {
    std::string name;
    double value;
    int year, month, day;  // year 0: refused
};

class DecodeValue : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(DecodeValue, TakesTheWholeDayOrRefuses) {
    const DecodeRow& row = GetParam();
    // Year 0 can serve as the mark for a refusal because accepted years start at 1.
    if (row.year == 0) {
        EXPECT_EQ(MessageOf<ConversionError>([&] { DecodeDate(row.value); }), kBadDate);
        EXPECT_EQ(MessageOf<ConversionError>([&] { DayOfWeek(row.value); }), kBadDate);
        return;
    }
    DateParts parts = DecodeDate(row.value);
    EXPECT_EQ(parts.Year, row.year);
    EXPECT_EQ(parts.Month, row.month);
    EXPECT_EQ(parts.Day, row.day);
}

// The fraction is cut off, not rounded, so 36526.9999 is still 1 January 2000. The limits lie one
// day beyond each end of the range. NaN compares false with any bound, so a test for "too small or
// too large" alone would let it through, and 1e300 has to be refused before it is converted to an
// integer, where the result would be undefined.
INSTANTIATE_TEST_SUITE_P(DateTime, DecodeValue,
                         ::testing::Values(DecodeRow{"TimeOfDayDropped", 36526.75, 2000, 1, 1},
                                           DecodeRow{"AlmostNextDay", 36526.9999, 2000, 1, 1},
                                           DecodeRow{"BeforeFirstDay", -693594, 0, 0, 0},
                                           DecodeRow{"AfterLastDay", 2958466, 0, 0, 0},
                                           DecodeRow{"Huge", 1e300, 0, 0, 0},
                                           DecodeRow{"NaN", std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
                                           DecodeRow{"Infinity", std::numeric_limits<double>::infinity(), 0, 0, 0}),
                         RowName{});

struct CaptionRow {
    std::string name;
    DateParts date;
    std::string caption;  // UTF-8
};

class DateCaptionTest : public ::testing::TestWithParam<CaptionRow> {};

TEST_P(DateCaptionTest, WritesYearMonthAndDayWithoutLeadingZeros) {
    // DateCaption returns code page 932 bytes, so the UTF-8 text of the row is converted before
    // the comparison.
    EXPECT_EQ(DateCaption(GetParam().date), Sjis(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(DateTime, DateCaptionTest,
                         ::testing::Values(CaptionRow{"TwoDigitMonthAndDay", {2024, 12, 31}, "2024年12月31日"},
                                           CaptionRow{"OneDigitMonthAndDay", {2024, 3, 5}, "2024年3月5日"},
                                           CaptionRow{"YearOne", {1, 1, 1}, "1年1月1日"}),
                         RowName{});

class TodayTest : public ::testing::Test {
protected:
    // Runs even when an assertion has ended the test early, so a pinned clock cannot leak into
    // later tests.
    void TearDown() override { SetTodayForTesting(nullptr); }
};

TEST_F(TodayTest, IsPinnedByTheTestClockAndReleased) {
    SetTodayForTesting([] { return EncodeDate(2024, 2, 29); });
    EXPECT_EQ(Today(), EncodeDate(2024, 2, 29));
    // Passing null brings back the system clock.
    SetTodayForTesting(nullptr);
    // The system clock gives today's local date, a whole day within one day
    // of the UTC date whatever the time zone.
    TDateTime today = Today();
    EXPECT_EQ(today, std::trunc(today));
    // Seconds since 1970 become days and are moved to the serial scale: 1704067200 / 86400 is
    // 19723, and adding 25569 gives 45292, which is 1 January 2024.
    double utcDays = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;  // 25569: 1 January 1970
    EXPECT_LE(std::abs(today - std::floor(utcDays)), 1.0);
}

}  // namespace
}  // namespace zv::test
