#include "calendar/NationalHolidays.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>

namespace zv {
namespace {

using namespace std::chrono;

constexpr sys_days kLawStart{year{1948} / July / 20};
constexpr sys_days kLastDay{year{9999} / December / 31};
// The amendment that brought in substitute days took effect on 12 April 1973,
// the one that brought in the day between two holidays on 27 December 1985.
constexpr sys_days kSubstituteStart{year{1973} / April / 12};
constexpr sys_days kBetweenStart{year{1985} / December / 27};
// From 2007 a holiday on a Sunday moves its day off to the next day that is
// not a holiday (before, to the Monday only), and a Sunday between two
// holidays is no longer left out of the between rule.
constexpr sys_days kAmendment2007{year{2007} / January / 1};

enum class Falls { OnDay, OnMonday, OnVernalEquinox, OnAutumnalEquinox };

// A holiday as one rule of the law gives it, over the years that rule held.
struct HolidayRule {
    std::string_view name;
    unsigned month;
    Falls falls;
    unsigned n;  // OnDay: the day of the month; OnMonday: which Monday
    int firstYear, lastYear;
};

// Rules that started with the law carry 1948; the law's start date cuts the
// days before 20 July 1948 off.
constexpr HolidayRule kRules[] = {
    {"元日", 1, Falls::OnDay, 1, 1948, 9999},
    {"成人の日", 1, Falls::OnDay, 15, 1948, 1999},
    {"成人の日", 1, Falls::OnMonday, 2, 2000, 9999},
    {"建国記念の日", 2, Falls::OnDay, 11, 1967, 9999},
    {"天皇誕生日", 2, Falls::OnDay, 23, 2020, 9999},
    {"春分の日", 3, Falls::OnVernalEquinox, 0, 1948, 9999},
    {"天皇誕生日", 4, Falls::OnDay, 29, 1948, 1988},
    {"みどりの日", 4, Falls::OnDay, 29, 1989, 2006},
    {"昭和の日", 4, Falls::OnDay, 29, 2007, 9999},
    {"憲法記念日", 5, Falls::OnDay, 3, 1948, 9999},
    {"みどりの日", 5, Falls::OnDay, 4, 2007, 9999},
    {"こどもの日", 5, Falls::OnDay, 5, 1948, 9999},
    {"海の日", 7, Falls::OnDay, 20, 1996, 2002},
    {"海の日", 7, Falls::OnMonday, 3, 2003, 9999},
    {"山の日", 8, Falls::OnDay, 11, 2016, 9999},
    {"敬老の日", 9, Falls::OnDay, 15, 1966, 2002},
    {"敬老の日", 9, Falls::OnMonday, 3, 2003, 9999},
    {"秋分の日", 9, Falls::OnAutumnalEquinox, 0, 1948, 9999},
    {"体育の日", 10, Falls::OnDay, 10, 1966, 1999},
    {"体育の日", 10, Falls::OnMonday, 2, 2000, 2019},
    {"スポーツの日", 10, Falls::OnMonday, 2, 2020, 9999},
    {"文化の日", 11, Falls::OnDay, 3, 1948, 9999},
    {"勤労感謝の日", 11, Falls::OnDay, 23, 1948, 9999},
    {"天皇誕生日", 12, Falls::OnDay, 23, 1989, 2018},
};

// What other laws did to single days. A row with `moves` empty is a day off
// of its own, counted as a holiday by the substitute and between rules (as
// the 2019 laws say, and as it makes no difference to the older days); a row
// with `moves` puts that holiday of its year on this day instead of the
// rule's. A new law adds a row here.
struct LawDay {
    year_month_day date;
    std::string_view name;
    std::string_view moves;
};

constexpr LawDay kLawDays[] = {
    {year{1959} / April / 10, "結婚の儀", {}},
    {year{1989} / February / 24, "大喪の礼", {}},
    {year{1990} / November / 12, "即位礼正殿の儀", {}},
    {year{1993} / June / 9, "結婚の儀", {}},
    {year{2019} / May / 1, "天皇の即位の日", {}},
    {year{2019} / October / 22, "即位礼正殿の儀", {}},
    // The Tokyo games: 2020 and, once they were put off, 2021.
    {year{2020} / July / 23, "海の日", "海の日"},
    {year{2020} / July / 24, "スポーツの日", "スポーツの日"},
    {year{2020} / August / 10, "山の日", "山の日"},
    {year{2021} / July / 22, "海の日", "海の日"},
    {year{2021} / July / 23, "スポーツの日", "スポーツの日"},
    {year{2021} / August / 8, "山の日", "山の日"},
};

// The equinox day by the formula of the national observatory's almanac:
// floor(c + 0.242194 (Y - 1980) - leap days since 1980), the constant c for
// 1900-1979, 1980-2099 and 2100-2150, where the almanac gives it. Kept in
// millionths so no rounding of binary fractions moves a day. Before 1900
// (which the law never asks) the first constant serves. After 2150 the
// almanac gives none: the last constant goes on, counting the Gregorian
// calendar's leap days (2200, 2300, 2500 ... have none), so the day drifts
// as slowly as the real equinox does: the vernal one from the 20th or 21st
// of March now to the 19th by 9999, swinging a day or two either way within
// each 400 years (never before the 17th). Those are forecasts; the day
// itself is fixed each February, a year ahead, by the observatory's
// announcement. Years outside 1 to 9999 are taken as the nearest of them.
unsigned EquinoxDay(int year, std::int64_t before1980, std::int64_t until2099, std::int64_t from2100) {
    const std::int64_t y = std::clamp(year, 1, 9999);
    const std::int64_t n = y - 1980;
    std::int64_t constant = from2100;
    std::int64_t leapDays = n / 4;
    if (y < 1980) {
        constant = before1980;
        leapDays = (y - 1983) / 4;  // truncated toward zero, as the almanac's formula is used
    } else if (y < 2100) {
        constant = until2099;
    } else if (y > 2150) {
        leapDays -= (y / 100 - 2150 / 100) - (y / 400 - 2150 / 400);
    }
    const std::int64_t millionths = constant + 242194 * n - 1000000 * leapDays;
    return static_cast<unsigned>(millionths / 1000000);
}

bool MovedAway(std::string_view name, year y) {
    for (const LawDay& row : kLawDays) {
        if (row.moves == name && row.date.year() == y) return true;
    }
    return false;
}

bool RuleGives(const HolidayRule& rule, const year_month_day& date) {
    const int y = int{date.year()};
    if (y < rule.firstYear || y > rule.lastYear || unsigned{date.month()} != rule.month) return false;
    const unsigned day = unsigned{date.day()};
    switch (rule.falls) {
        case Falls::OnDay: return day == rule.n;
        case Falls::OnMonday: return weekday{sys_days{date}} == Monday && (day - 1) / 7 + 1 == rule.n;
        case Falls::OnVernalEquinox: return day == VernalEquinoxDay(y);
        case Falls::OnAutumnalEquinox: return day == AutumnalEquinoxDay(y);
    }
    return false;
}

// The holiday itself on that day (a rule's or a law day's), or empty. Two
// rules can give the same day (from 4076 the autumnal equinox can fall on
// the third Monday of September): it is one day off with both names.
std::string HolidayOn(sys_days day) {
    if (day < kLawStart || day > kLastDay) return {};
    const year_month_day date{day};
    for (const LawDay& row : kLawDays) {
        if (row.date == date) return std::string(row.name);
    }
    std::string names;
    for (const HolidayRule& rule : kRules) {
        if (!RuleGives(rule, date) || MovedAway(rule.name, date.year())) continue;
        if (!names.empty()) names += "・";
        names += rule.name;
    }
    return names;
}

std::string DayOffName(sys_days day) {
    if (std::string name = HolidayOn(day); !name.empty()) return name;
    if (day < kSubstituteStart) return {};

    // A substitute day: the holiday on the Sunday before, over the holidays
    // in between from 2007 on.
    const bool since2007 = day >= kAmendment2007;
    for (sys_days before = day - days{1};; before -= days{1}) {
        const std::string name = HolidayOn(before);
        if (name.empty()) break;
        if (weekday{before} == Sunday) return name + " 振替休日";
        if (!since2007) break;
    }

    if (day >= kBetweenStart && (since2007 || weekday{day} != Sunday) && !HolidayOn(day - days{1}).empty() &&
        !HolidayOn(day + days{1}).empty())
        return "国民の休日";
    return {};
}

}  // namespace

unsigned VernalEquinoxDay(int year) { return EquinoxDay(year, 20835700, 20843100, 21851000); }
unsigned AutumnalEquinoxDay(int year) { return EquinoxDay(year, 23258800, 23248800, 24248800); }

std::string NationalHolidayName(int y, unsigned m, unsigned d) {
    // Checked before they are made a date: chrono keeps only a month's or a
    // day's low byte, so 257 would read as 1.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return {};
    const year_month_day date{year{y}, month{m}, day{d}};
    if (!date.ok()) return {};
    return DayOffName(sys_days{date});
}

MonthHolidayNames NationalHolidaysOfMonth(int y, unsigned m) {
    MonthHolidayNames names;
    if (y < 1 || y > 9999 || m < 1 || m > 12) return names;
    const year_month month{year{y}, std::chrono::month{m}};
    if (!month.ok()) return names;
    const unsigned last = unsigned{(month / std::chrono::last).day()};
    for (unsigned d = 1; d <= last; ++d) names[d] = DayOffName(sys_days{month / day{d}});
    return names;
}

}  // namespace zv
