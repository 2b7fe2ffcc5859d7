#pragma once
// The month laid out as 7 weekday columns by 6 week rows, and month steps.

#include <cstdint>
#include <string_view>

#include "platform/texts/DateTime.h"

namespace zv {

// The calendar in cells: a weekday column each, a row a week; a month spans
// at most six weeks.
inline constexpr int kGridColumns = 7;
inline constexpr int kGridRows = 6;
// The settings let the calendar's corner go only as far down as keeps five
// week rows in the picture, as the settings file's old writer did: a month's
// sixth row may lie beyond the picture's bottom edge.
inline constexpr int kGridRowsKeptInPicture = 5;

// Weekday of the first day of date's month, 0 = Sunday ... 6 = Saturday.
std::int32_t FirstWeekday(TDateTime date);
// 28 to 31.
std::int32_t DaysInMonth(TDateTime date);

// date moved by n months: year += n / 12, month += n % 12 (both truncated
// toward zero), wrapped into 1..12, the day clamped to the new month.
// ConversionError::BadDate outside years 1 to 9999.
TDateTime MonthStepped(TDateTime date, std::int32_t n);

// Whether the wallpaper is a Windows bitmap: the up to three bytes after the
// last "." of the whole path (the first three when there is none) are "bmp"
// in any case. Everything else is read as JPEG.
bool WallpaperIsBitmap(std::string_view path);

}  // namespace zv
