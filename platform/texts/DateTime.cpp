/*
 * Converts between calendar dates and day counts held in a double, using the chrono calendar types
 * for the arithmetic. Every conversion passes through one of two checks, CheckedDate for separate
 * numbers or ToSysDays for a day count, so the casts after them work on bounded values. The
 * current day comes from the system clock unless a replacement function is set, and that function
 * is shared by all threads behind a mutex.
 */
#include "platform/texts/DateTime.h"

#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/NumberText.h"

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
    // NaN needs its own test: both range comparisons below are false for it, so it would reach the
    // integer cast.
    if (!std::isfinite(value)) throw ConversionError::BadDate();
    // Truncation goes toward zero, so 1.75 gives day 1 and -1.75 gives day -1, 29 December 1899.
    double whole = std::trunc(value);
    if (whole < FromSysDays(kFirstDay) || whole > FromSysDays(kLastDay)) throw ConversionError::BadDate();
    return kDayZero + days{static_cast<int>(whole)};
}

year_month_day CheckedDate(int y, int m, int d) {
    // Checked while still signed: a negative month or day would turn into a large unsigned number
    // in the casts below.
    if (!InYearRange(y) || m < 1 || m > 12 || d < 1 || d > 31) throw ConversionError::BadDate();
    year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // Catches days the month lacks, such as 29 February 2023, which pass the plain 1 to 31 test.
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
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2, 15 becomes 2024, 3, 15.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) { return FromSysDays(sys_days{CheckedDate(year, month, day)}); }

DateParts DecodeDate(TDateTime value) {
    year_month_day date{ToSysDays(value)};
    return DateParts{static_cast<std::uint16_t>(static_cast<int>(date.year())),
                     static_cast<std::uint16_t>(static_cast<unsigned>(date.month())),
                     static_cast<std::uint16_t>(static_cast<unsigned>(date.day()))};
}

// c_encoding gives 0 for Sunday to 6 for Saturday; day 0 was a Saturday and yields 7.
int DayOfWeek(TDateTime value) { return static_cast<int>(weekday{ToSysDays(value)}.c_encoding()) + 1; }

std::string DateCaption(const DateParts& parts) {
    return IntToStr(parts.Year) + Sjis("年") + IntToStr(parts.Month) + Sjis("月") + IntToStr(parts.Day) + Sjis("日");
}

TDateTime Today() {
    std::function<TDateTime()> pinned;
    {
        std::lock_guard lock(TodayMutex());
        pinned = PinnedToday();
    }
    // Called on a copy after the lock is released, so a pinned function may itself call Today or
    // SetTodayForTesting without deadlocking.
    return pinned ? pinned() : SystemToday();
}

void SetTodayForTesting(std::function<TDateTime()> today) {
    std::lock_guard lock(TodayMutex());
    PinnedToday() = std::move(today);
}

}  // namespace zv
