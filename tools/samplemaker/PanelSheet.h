#pragma once
// The sample panel sheet: 32 x 3 cells. Columns 0 to 30 hold days 1 to 31,
// column 31 the mark of the selected day; row 0 the ordinary glyphs, row 1
// the holiday glyphs (both ORed onto the calendar), row 2 the masks (ANDed).
//
// Every cell keeps the rule that makes mask-and-glyph stamping clean: mask
// pixels are pure white or pure black, and a glyph pixel is black wherever its
// mask is white. So the wallpaper shows unchanged around each number, and
// anti-aliasing happens only inside the mask's black shape, where the glyph
// alone decides the colour: no grey fringe on any wallpaper.

#include <QImage>

namespace zv {

constexpr int kPanelColumns = 32;
constexpr int kPanelRows = 3;
constexpr int kHighlightColumn = 31;
constexpr int kOrdinaryRow = 0;
constexpr int kHolidayRow = 1;
constexpr int kMaskRow = 2;
constexpr int kSampleCellSize = 30;

// A sheet of 32 x cellSize by 3 x cellSize pixels (RGB32). Needs a
// QGuiApplication for the font.
QImage DrawPanelSheet(int cellSize = kSampleCellSize);

}  // namespace zv
