#include "calendar/CalendarState.h"

#include <algorithm>

#include "platform/texts/CodePage932.h"

namespace zv {
namespace {

// Columns 0 to 30 of the panel sheet serve days 1 to 31, which leaves column 31 for the highlight.
constexpr std::int32_t kHighlightColumn = 31;
constexpr std::int32_t kHolidayRow = 1;
constexpr std::int32_t kMaskRow = 2;

}  // namespace

std::int16_t TCalendarState::DayAt(std::int32_t x, std::int32_t y) const {
    // 64-bit: the calendar corner comes from the settings file and may sit
    // anywhere in the 32-bit range.
    const std::int64_t dx = std::int64_t{x} - CalendarX;
    const std::int64_t dy = std::int64_t{y} - CalendarY;
    if (dx < 0 || dx >= kGridColumns * std::int64_t{CellWidth} || dy < 0 || dy >= kGridRows * std::int64_t{CellHeight})
        return 0;
    return DayGrid[static_cast<std::size_t>(dx / CellWidth)][static_cast<std::size_t>(dy / CellHeight)];
}

std::string TCalendarState::HolidayHintAt(std::int32_t x, std::int32_t y) const {
    const std::int16_t day = DayAt(x, y);
    if (day == 0 || HolidayNames[static_cast<std::size_t>(day)].empty()) return {};
    return Sjis(HolidayNames[static_cast<std::size_t>(day)]);
}

void TCalendarState::ShowHolidayHint() {
    std::string hint = HolidayHintAt(MouseX, MouseY);
    if (hint == hintShown_) return;
    hintShown_ = std::move(hint);
    controls_.SetPictureHint(hintShown_);
}

WideRect TCalendarState::CalendarCell(std::int32_t position) const {
    WideRect cell;
    cell.Left = std::int64_t{CalendarX} + std::int64_t{position % kGridColumns} * CellWidth;
    cell.Top = std::int64_t{CalendarY} + std::int64_t{position / kGridColumns} * CellHeight;
    cell.Right = cell.Left + CellWidth;
    cell.Bottom = cell.Top + CellHeight;
    return cell;
}

Rect TCalendarState::PanelCell(std::int32_t column, std::int32_t row) const {
    return Rect{column * CellWidth, row * CellHeight, (column + 1) * CellWidth, (row + 1) * CellHeight};
}

void TCalendarState::CopyPanelCell(const WideRect& dst, const Rect& src) {
    // Cut the cell at the work raster's edges (moving the source with it) so
    // every coordinate handed on fits in 32 bits.
    const std::int64_t left = std::max<std::int64_t>(dst.Left, 0);
    const std::int64_t top = std::max<std::int64_t>(dst.Top, 0);
    const std::int64_t right = std::min<std::int64_t>(dst.Right, BufferBitmap.Width());
    const std::int64_t bottom = std::min<std::int64_t>(dst.Bottom, BufferBitmap.Height());
    if (left >= right || top >= bottom) return;
    const Rect clippedDst{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                          static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
    // A 40-pixel cell with dst.Left at -10 is cut to 0..30, and its source then starts 10 pixels
    // in, so both rectangles stay 30 wide.
    const Rect clippedSrc{static_cast<std::int32_t>(src.Left + (left - dst.Left)),
                          static_cast<std::int32_t>(src.Top + (top - dst.Top)),
                          static_cast<std::int32_t>(src.Left + (right - dst.Left)),
                          static_cast<std::int32_t>(src.Top + (bottom - dst.Top))};
    BufferBitmap.Transfer(clippedDst, PanelBitmap, clippedSrc);
}

void TCalendarState::DrawMonth(std::int32_t firstWeekday, std::int32_t daysInMonth, std::uint16_t selectedDay) {
    for (auto& column : DayGrid) column.fill(0);
    for (std::int32_t i = 0; i < daysInMonth; ++i) {
        const std::int32_t position = firstWeekday + i;
        const std::int32_t weekday = position % kGridColumns;
        DayGrid[static_cast<std::size_t>(weekday)][static_cast<std::size_t>(position / kGridColumns)] =
            static_cast<std::int16_t>(i + 1);
        const WideRect cell = CalendarCell(position);
        const bool dayOff = HolidayFlags[static_cast<std::size_t>(weekday)] != 0 ||
                            !HolidayNames[static_cast<std::size_t>(i + 1)].empty();
        const std::int32_t glyphRow = dayOff ? kHolidayRow : 0;
        const bool selected = selectedDay == i + 1;

        BufferBitmap.SetMode(CopyMode::And);
        CopyPanelCell(cell, PanelCell(i, kMaskRow));
        if (selected) CopyPanelCell(cell, PanelCell(kHighlightColumn, kMaskRow));
        BufferBitmap.SetMode(CopyMode::Or);
        CopyPanelCell(cell, PanelCell(i, glyphRow));
        if (selected) CopyPanelCell(cell, PanelCell(kHighlightColumn, glyphRow));
    }
    // The next refresh copies the wallpaper in with this mode.
    BufferBitmap.SetMode(CopyMode::Copy);
}

}  // namespace zv
