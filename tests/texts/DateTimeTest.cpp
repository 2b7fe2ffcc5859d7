#include "platform/texts/DateTime.h"
#include "platform/texts/Errors.h"
#include "tests/texts/TestSupport.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace zv {
namespace {

using test::PrintTo;

const std::string kBadDate = "日付に変換できない値が渡されました";

struct DateRow {
    std::string name;
    int year, month, day;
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

INSTANTIATE_TEST_SUITE_P(
    DateTime, KnownDate,
    ::testing::Values(DateRow{"DayZero", 1899, 12, 30, 0, 7}, DateRow{"DayBefore", 1899, 12, 29, -1, 6},
                      DateRow{"Year1900", 1900, 1, 1, 2, 2}, DateRow{"NotLeap1900", 1900, 3, 1, 61, 5},
                      DateRow{"Y2K", 2000, 1, 1, 36526, 7}, DateRow{"LeapDay2000", 2000, 2, 29, 36585, 3},
                      DateRow{"FirstFiveDigitDay", 1927, 5, 18, 10000, 4},
                      DateRow{"LastFiveDigitDay", 2173, 10, 13, 99999, 4},
                      DateRow{"SundayInJune", 2024, 6, 2, 45445, 1},
                      DateRow{"FirstDay", 1, 1, 1, -693593, 2}, DateRow{"LastDay", 9999, 12, 31, 2958465, 6}),
    test::RowName{});

struct BadDateRow {
    std::string name;
    int year, month, day;
};

class ImpossibleDate : public ::testing::TestWithParam<BadDateRow> {};

TEST_P(ImpossibleDate, RaisesTheConversionError) {
    const BadDateRow& row = GetParam();
    test::ExpectError<ConversionError>([&] { EncodeDate(row.year, row.month, row.day); }, kBadDate);
}

INSTANTIATE_TEST_SUITE_P(DateTime, ImpossibleDate,
                         ::testing::Values(BadDateRow{"Feb29NonLeap", 2023, 2, 29}, BadDateRow{"Feb29In1900", 1900, 2, 29},
                                           BadDateRow{"April31", 2024, 4, 31}, BadDateRow{"Day0", 2024, 1, 0},
                                           BadDateRow{"Day32", 2024, 1, 32}, BadDateRow{"Month0", 2024, 0, 1},
                                           BadDateRow{"Month13", 2024, 13, 1}, BadDateRow{"NegativeMonth", 2024, -1, 1},
                                           BadDateRow{"Year0", 0, 1, 1}, BadDateRow{"Year10000", 10000, 1, 1},
                                           BadDateRow{"YearHuge", 70000, 1, 1}),
                         test::RowName{});

struct DecodeRow {
    std::string name;
    double value;
    int year, month, day;  // year 0: refused
};

class DecodeValue : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(DecodeValue, TakesTheWholeDayOrRefuses) {
    const DecodeRow& row = GetParam();
    if (row.year == 0) {
        test::ExpectError<ConversionError>([&] { DecodeDate(row.value); }, kBadDate);
        test::ExpectError<ConversionError>([&] { DayOfWeek(row.value); }, kBadDate);
        return;
    }
    DateParts parts = DecodeDate(row.value);
    EXPECT_EQ(parts.Year, row.year);
    EXPECT_EQ(parts.Month, row.month);
    EXPECT_EQ(parts.Day, row.day);
}

INSTANTIATE_TEST_SUITE_P(
    DateTime, DecodeValue,
    ::testing::Values(DecodeRow{"TimeOfDayDropped", 36526.75, 2000, 1, 1},
                      DecodeRow{"AlmostNextDay", 36526.9999, 2000, 1, 1},
                      DecodeRow{"BeforeFirstDay", -693594, 0, 0, 0}, DecodeRow{"AfterLastDay", 2958466, 0, 0, 0},
                      DecodeRow{"Huge", 1e300, 0, 0, 0},
                      DecodeRow{"NaN", std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
                      DecodeRow{"Infinity", std::numeric_limits<double>::infinity(), 0, 0, 0}),
    test::RowName{});

struct LeapRow {
    std::string name;
    int year;
    bool leap;
};

class LeapYear : public ::testing::TestWithParam<LeapRow> {};

TEST_P(LeapYear, FollowsTheGregorianRule) {
    EXPECT_EQ(IsLeapYear(GetParam().year), GetParam().leap);
    if (GetParam().year <= 9999) {
        EXPECT_EQ(DaysInMonthOf(GetParam().year, 2), GetParam().leap ? 29 : 28);
    }
}

INSTANTIATE_TEST_SUITE_P(DateTime, LeapYear,
                         ::testing::Values(LeapRow{"Div4", 2024, true}, LeapRow{"NotDiv4", 2023, false},
                                           LeapRow{"Div100", 1900, false}, LeapRow{"Div400", 2000, true},
                                           LeapRow{"Year2100", 2100, false}, LeapRow{"Year4", 4, true},
                                           LeapRow{"FarDiv100", 70100, false}, LeapRow{"FarDiv400", 40000, true}),
                         test::RowName{});

TEST(DaysInMonth, GivesEachMonthsLengthAndRefusesOthers) {
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonthOf(2023, m), lengths[m - 1]) << m;
    test::ExpectError<ConversionError>([] { DaysInMonthOf(2023, 13); }, kBadDate);
    test::ExpectError<ConversionError>([] { DaysInMonthOf(0, 1); }, kBadDate);
}

struct StepRow {
    std::string name;
    DateParts from;
    int months;
    DateParts to;  // Year 0: refused
};

class MonthStep : public ::testing::TestWithParam<StepRow> {};

TEST_P(MonthStep, ClampsTheDayToTheTargetMonth) {
    const StepRow& row = GetParam();
    TDateTime from = EncodeDate(row.from.Year, row.from.Month, row.from.Day);
    if (row.to.Year == 0) {
        test::ExpectError<ConversionError>([&] { IncMonth(from, row.months); }, kBadDate);
        return;
    }
    EXPECT_EQ(IncMonth(from, row.months), EncodeDate(row.to.Year, row.to.Month, row.to.Day));
}

INSTANTIATE_TEST_SUITE_P(
    DateTime, MonthStep,
    ::testing::Values(StepRow{"Jan31ToFeb28", {2023, 1, 31}, 1, {2023, 2, 28}},
                      StepRow{"Jan31ToFeb29InLeapYear", {2024, 1, 31}, 1, {2024, 2, 29}},
                      StepRow{"Mar31BackToFeb29", {2024, 3, 31}, -1, {2024, 2, 29}},
                      StepRow{"Dec31ToJan31", {2023, 12, 31}, 1, {2024, 1, 31}},
                      StepRow{"JanBackToDec", {2024, 1, 15}, -1, {2023, 12, 15}},
                      StepRow{"Feb28StaysOn28", {2023, 2, 28}, 1, {2023, 3, 28}},
                      StepRow{"None", {2023, 5, 31}, 0, {2023, 5, 31}},
                      StepRow{"TwelveMonths", {2024, 2, 29}, 12, {2025, 2, 28}},
                      StepRow{"ThirteenBack", {2024, 1, 31}, -13, {2022, 12, 31}},
                      StepRow{"TwentyFiveOn", {2023, 11, 30}, 25, {2025, 12, 30}},
                      StepRow{"PastYear9999", {9999, 12, 1}, 1, {0, 0, 0}},
                      StepRow{"BeforeYear1", {1, 1, 1}, -1, {0, 0, 0}},
                      StepRow{"HugeStep", {2000, 1, 1}, 2000000000, {0, 0, 0}},
                      StepRow{"HugeStepBack", {2000, 1, 1}, -2000000000, {0, 0, 0}}),
    test::RowName{});

class TodayTest : public ::testing::Test {
protected:
    void TearDown() override { SetTodayForTesting(nullptr); }
};

TEST_F(TodayTest, IsPinnedByTheTestClockAndReleased) {
    SetTodayForTesting([] { return EncodeDate(2024, 2, 29); });
    EXPECT_EQ(Today(), EncodeDate(2024, 2, 29));
    SetTodayForTesting(nullptr);
    // The system clock gives today's local date, a whole day within one day
    // of the UTC date whatever the time zone.
    TDateTime today = Today();
    EXPECT_EQ(today, std::trunc(today));
    double utcDays = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;  // 25569: 1 January 1970
    EXPECT_LE(std::abs(today - std::floor(utcDays)), 1.0);
}

}  // namespace
}  // namespace zv
