#include "calendar/MonthGrid.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/texts/Errors.h"

namespace zv {
namespace {

using namespace std::chrono;

std::int32_t LastDayOf(year_month month) {
    return static_cast<std::int32_t>(static_cast<unsigned>((month / last).day()));
}

}  // namespace

std::int32_t FirstWeekday(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return DayOfWeek(date - parts.Day + 1) - 1;
}

std::int32_t DaysInMonth(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return LastDayOf(year{parts.Year} / month{parts.Month});
}

TDateTime MonthStepped(TDateTime date, std::int32_t n) {
    const DateParts parts = DecodeDate(date);
    // Any step this large leaves years 1 to 9999; refusing it first keeps the
    // month arithmetic below far from integer overflow.
    if (n > 12 * 10000 || n < -12 * 10000) throw ConversionError::BadDate();
    // Whole months: the day is clamped to the target month afterwards.
    const year_month target = year{parts.Year} / month{parts.Month} + months{n};
    const int y = static_cast<int>(target.year());
    if (y < 1 || y > 9999) throw ConversionError::BadDate();
    const std::int32_t day = std::min<std::int32_t>(parts.Day, LastDayOf(target));
    return EncodeDate(y, static_cast<int>(static_cast<unsigned>(target.month())), day);
}

bool WallpaperIsBitmap(std::string_view path) {
    const auto dot = path.rfind('.');
    std::string kind(dot == std::string_view::npos ? path.substr(0, 3) : path.substr(dot + 1, 3));
    for (char& c : kind) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return kind == "bmp";
}

}  // namespace zv
