#pragma once
// The days off of the Act on National Holidays (国民の祝日に関する法律), from
// the law's start on 20 July 1948 to 31 December 9999: the holidays with the
// years each rule held, the equinox days, the substitute days (振替休日), the
// days between two holidays (国民の休日) and the one-off days and moves of
// other laws. Widget-free; names are UTF-8.

#include <array>
#include <string>

namespace zv {

// The name of the day off on that date; empty on a working day, outside the
// law's range and for a date that does not exist. A substitute day is named
// after the holiday it stands in for: "こどもの日 振替休日"; a day two rules
// give is named after both: "敬老の日・秋分の日".
std::string NationalHolidayName(int year, unsigned month, unsigned day);

// The names of one month's days off by day of the month (index 0 unused):
// what the calendar draws in one go.
using MonthHolidayNames = std::array<std::string, 32>;
MonthHolidayNames NationalHolidaysOfMonth(int year, unsigned month);

// The days of March and September the equinox holidays fall on in year
// (1 to 9999; a year outside is taken as the nearest of them).
unsigned VernalEquinoxDay(int year);
unsigned AutumnalEquinoxDay(int year);

}  // namespace zv
