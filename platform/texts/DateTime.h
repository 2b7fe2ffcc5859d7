#pragma once
// Dates as whole days since 30 December 1899 (day 0), proleptic Gregorian,
// years 1 to 9999.

#include <cstdint>
#include <functional>
#include <string>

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
// The date as the windows' captions show it, "2024年3月15日", in code page 932.
std::string DateCaption(const DateParts& parts);

// Today's local date. Tests pin it with SetTodayForTesting.
TDateTime Today();
// Pins Today() to the given day; a null function restores the system clock.
void SetTodayForTesting(std::function<TDateTime()> today);

}  // namespace zv
