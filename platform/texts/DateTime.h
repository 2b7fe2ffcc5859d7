#pragma once
// Dates as whole days since 30 December 1899 (day 0), proleptic Gregorian,
// years 1 to 9999.

#include <cstdint>
#include <functional>

namespace zv {

using TDateTime = double;

struct DateParts {
    std::uint16_t Year = 0, Month = 0, Day = 0;
};

// Throws ConversionError::BadDate for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
// The date part of value (its integral part); throws ConversionError::BadDate
// outside years 1 to 9999.
DateParts DecodeDate(TDateTime value);
// 1 = Sunday ... 7 = Saturday; throws ConversionError::BadDate outside
// years 1 to 9999.
int DayOfWeek(TDateTime value);
// Divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int year);
// 28 to 31; throws ConversionError::BadDate for a month outside 1 to 12 or a
// year outside 1 to 9999.
int DaysInMonthOf(int year, int month);
// The date part of value moved by months (negative: back), the day clamped
// to the length of the target month (31 January + 1 month = 28 or 29
// February). Throws ConversionError::BadDate when the result leaves years 1
// to 9999.
TDateTime IncMonth(TDateTime value, int months);

// Today's local date. Tests pin it with SetTodayForTesting.
TDateTime Today();
// Pins Today() to the given day; a null function restores the system clock.
void SetTodayForTesting(std::function<TDateTime()> today);

}  // namespace zv
