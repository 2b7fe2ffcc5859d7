#include "calendar/MonthGrid.h"

#include <string>

#include "platform/texts/Errors.h"

namespace zv {

std::int32_t FirstWeekday(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return DayOfWeek(date - parts.Day + 1) - 1;
}

std::int32_t DaysInMonth(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    switch (parts.Month) {
        case 2: return IsLeapYear(parts.Year) ? 29 : 28;
        case 4: case 6: case 9: case 11: return 30;
        default: return 31;
    }
}

TDateTime MonthStepped(TDateTime date, std::int32_t n) {
    const DateParts parts = DecodeDate(date);
    std::int64_t year = parts.Year + n / 12;
    std::int64_t month = parts.Month + n % 12;
    if (month > 12) {
        ++year;
        month -= 12;
    } else if (month < 1) {
        --year;
        month += 12;
    }
    if (year < 1 || year > 9999) throw ConversionError::BadDate();
    const int length = DaysInMonthOf(static_cast<int>(year), static_cast<int>(month));
    const int day = parts.Day < length ? parts.Day : length;
    return EncodeDate(static_cast<int>(year), static_cast<int>(month), day);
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
