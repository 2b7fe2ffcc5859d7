#pragma once
// Panel sheets: 32 x 3 cells. Columns 0 to 30 hold days 1 to 31, column 31
// the mark of the selected day; row 0 the ordinary glyphs, row 1 the holiday
// glyphs (both ORed onto the calendar), row 2 the masks (ANDed).
//
// Every cell keeps the rule that makes mask-and-glyph stamping clean: mask
// pixels are pure white or pure black, and a glyph pixel is black wherever its
// mask is white. So the wallpaper shows unchanged around each number, and
// anti-aliasing happens only inside the mask's black shape, where the glyph
// alone decides the colour: no grey fringe on any wallpaper.

#include <QImage>
#include <QString>

namespace zv {

constexpr int kPanelColumns = 32;
constexpr int kPanelRows = 3;
constexpr int kHighlightColumn = 31;
constexpr int kOrdinaryRow = 0;
constexpr int kHolidayRow = 1;
constexpr int kMaskRow = 2;
constexpr int kSampleCellSize = 30;

// A glyph's two colours: the number's body, and the rim around it that keeps
// it readable on light and dark pictures alike. For the selected day's mark:
// the tile and its rim.
struct GlyphColours {
    QRgb fill;
    QRgb outline;
};

struct PanelStyle {
    int cellWidth = kSampleCellSize;
    int cellHeight = kSampleCellSize;
    // Empty: a bold sans face when one is installed, else IPA Gothic.
    QString fontFamily;
    // White numbers with a dark rim.
    GlyphColours ordinary{qRgb(0xFF, 0xFF, 0xFF), qRgb(0x14, 0x1C, 0x30)};
    GlyphColours holiday{qRgb(0xFF, 0x5A, 0x5A), qRgb(0x30, 0x0C, 0x14)};
    // The selected day becomes a dark tile with a warm rim. The tile is ORed
    // with the day's glyph, so it is kept dark: white and red numbers stay
    // bright on it, and the dark rims of the numbers merge into it.
    GlyphColours highlight{qRgb(0x18, 0x38, 0x60), qRgb(0xFF, 0xC8, 0x3C)};
};

// Cells from 8 to 256 pixels a side are drawn; the sheet is 32 x cellWidth by
// 3 x cellHeight pixels (RGB32). Needs a QGuiApplication for the font.
constexpr int kMinimumCellSide = 8;
constexpr int kMaximumCellSide = 256;
QImage DrawPanelSheet(const PanelStyle& style);
// The sample sheet, with square cells.
QImage DrawPanelSheet(int cellSize = kSampleCellSize);

}  // namespace zv
