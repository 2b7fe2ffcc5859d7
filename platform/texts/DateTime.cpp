#include "platform/texts/DateTime.h"

#include "platform/texts/Errors.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace zv {
namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = sys_days{1899y / December / 30};
constexpr sys_days kFirstDay = sys_days{year{1} / January / 1};
constexpr sys_days kLastDay = sys_days{year{9999} / December / 31};

bool InYearRange(int y) { return y >= 1 && y <= 9999; }

TDateTime FromSysDays(sys_days d) { return static_cast<TDateTime>((d - kDayZero).count()); }

// The whole day a value falls on; throws for values outside years 1 to 9999
// (and for NaN or infinities) before anything is converted to an integer.
sys_days ToSysDays(TDateTime value) {
    if (!std::isfinite(value)) throw ConversionError::BadDate();
    double whole = std::trunc(value);
    if (whole < FromSysDays(kFirstDay) || whole > FromSysDays(kLastDay)) throw ConversionError::BadDate();
    return kDayZero + days{static_cast<int>(whole)};
}

year_month_day CheckedDate(int y, int m, int d) {
    if (!InYearRange(y) || m < 1 || m > 12 || d < 1 || d > 31) throw ConversionError::BadDate();
    year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) throw ConversionError::BadDate();
    return date;
}

std::mutex& TodayMutex() {
    static std::mutex m;
    return m;
}
std::function<TDateTime()>& PinnedToday() {
    static std::function<TDateTime()> f;
    return f;
}

TDateTime SystemToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) throw ConversionError::BadDate();
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
    return FromSysDays(sys_days{CheckedDate(year, month, day)});
}

DateParts DecodeDate(TDateTime value) {
    year_month_day date{ToSysDays(value)};
    return DateParts{static_cast<std::uint16_t>(static_cast<int>(date.year())),
                     static_cast<std::uint16_t>(static_cast<unsigned>(date.month())),
                     static_cast<std::uint16_t>(static_cast<unsigned>(date.day()))};
}

int DayOfWeek(TDateTime value) {
    return static_cast<int>(weekday{ToSysDays(value)}.c_encoding()) + 1;
}

bool IsLeapYear(int y) {
    // std::chrono::year holds -32767 to 32767; the rule itself holds for all.
    if (y < -32767 || y > 32767) return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return year{y}.is_leap();
}

int DaysInMonthOf(int y, int m) {
    if (!InYearRange(y) || m < 1 || m > 12) throw ConversionError::BadDate();
    year_month_day_last last{year{y}, month_day_last{month{static_cast<unsigned>(m)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

TDateTime IncMonth(TDateTime value, int months) {
    year_month_day from{ToSysDays(value)};
    // Any step this large leaves years 1 to 9999; refusing it first keeps the
    // month arithmetic below far from integer overflow.
    if (months > 12 * 10000 || months < -12 * 10000) throw ConversionError::BadDate();
    // Month arithmetic on year_month works in whole months and never
    // overflows a day: the day is clamped afterwards.
    year_month target = year_month{from.year(), from.month()} + std::chrono::months{months};
    int y = static_cast<int>(target.year());
    if (!InYearRange(y)) throw ConversionError::BadDate();
    unsigned last = static_cast<unsigned>(year_month_day_last{target.year(), month_day_last{target.month()}}.day());
    unsigned d = std::min(static_cast<unsigned>(from.day()), last);
    return FromSysDays(sys_days{target.year() / target.month() / day{d}});
}

TDateTime Today() {
    std::function<TDateTime()> pinned;
    {
        std::lock_guard lock(TodayMutex());
        pinned = PinnedToday();
    }
    return pinned ? pinned() : SystemToday();
}

void SetTodayForTesting(std::function<TDateTime()> today) {
    std::lock_guard lock(TodayMutex());
    PinnedToday() = std::move(today);
}

}  // namespace zv
