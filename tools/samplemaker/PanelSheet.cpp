/*
 * Draws the sheet of day numbers and the selected day's tile, cell by cell. PutDay and
 * PutHighlight paint their shapes through Coverage, which yields one alpha value per pixel; a
 * threshold turns the outer shape into a mask, and the inner shape decides the mix of fill and
 * rim. PutCell then writes the same shape three times: in ordinary colours, in holiday colours and
 * as a mask. Picture and mask therefore agree pixel for pixel.
 */
#include "tools/samplemaker/PanelSheet.h"

#include "tools/samplemaker/DigitFont.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <vector>

namespace zv {
namespace {

// A cell's size in pixels.
struct Cell {
    int width;
    int height;
    size_t Pixels() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
};

// Coverage (0..255) of whatever draw() paints, sampled per pixel of a cell.
template <typename Draw>
std::vector<int> Coverage(Cell size, Draw draw) {
    QImage canvas(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // pixels are read.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        draw(painter);
    }
    std::vector<int> alpha(size.Pixels());
    for (int y = 0; y < size.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < size.width; ++x) alpha[static_cast<size_t>(y * size.width + x)] = qAlpha(row[x]);
    }
    return alpha;
}

// Linear blend with rounding: weight 0 gives from and 255 gives to. From 20 to 255 at weight 128
// gives (2540 + 32640 + 127) / 255 = 138.
QRgb Mix(QRgb from, QRgb to, int weight /* 0..255 towards to */) {
    auto channel = [weight](int a, int b) { return (a * (255 - weight) + b * weight + 127) / 255; };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

// A cell's mask and glyphs, all from two coverages: shape (what the mask
// clears) and inner (the weight of the glyph's inner colour over its rim).
struct CellPictures {
    // True where the mask is black and the picture carries colour.
    std::vector<bool> cleared;
    std::vector<int> inner;
};

// A null colours pointer asks for the mask: black where cleared, white elsewhere. The coloured
// cells are black outside the shape, so ORing them adds nothing there.
void PutCell(QImage& sheet, Cell size, int column, int row, const CellPictures& cell, const GlyphColours* colours) {
    for (int y = 0; y < size.height; ++y) {
        // Skips whole cells down and across; x then runs within this cell only, so neighbours are
        // not touched.
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(row * size.height + y)) + column * size.width;
        for (int x = 0; x < size.width; ++x) {
            const auto i = static_cast<size_t>(y * size.width + x);
            if (!colours) {
                line[x] = cell.cleared[i] ? qRgb(0, 0, 0) : qRgb(0xFF, 0xFF, 0xFF);
            } else {
                line[x] = cell.cleared[i] ? Mix(colours->outline, colours->fill, cell.inner[i]) : qRgb(0, 0, 0);
            }
        }
    }
}

void PutDay(QImage& sheet, Cell size, int day, const DigitFont& font, const PanelStyle& style) {
    const QPainterPath number = font.NumberPath(day);
    const QPen embolden(Qt::white, font.ExtraWeight(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const auto drawNumber = [&](QPainter& p) {
        p.fillPath(number, Qt::white);
        // Qt draws a pen of width 0 as a one-pixel line, so a bold face must skip the stroke
        // altogether.
        if (embolden.widthF() > 0) p.strokePath(number, embolden);
    };

    QPainterPathStroker rim;
    // A stroke lies half on each side of the outline. In a 30-pixel cell a regular face needs 2 *
    // 1.65 + 1.35 = 4.65, which reaches 2.325 outwards: 0.675 for the added weight and 1.65 for
    // the rim.
    rim.setWidth(2 * font.RimWidth() + embolden.widthF());
    rim.setJoinStyle(Qt::RoundJoin);
    rim.setCapStyle(Qt::RoundCap);
    const QPainterPath rimPath = rim.createStroke(number);

    CellPictures cell;
    cell.inner = Coverage(size, drawNumber);
    // Number and rim are painted together, so the mask covers the digit's body as well as the band
    // around it.
    const std::vector<int> grown = Coverage(size, [&](QPainter& p) {
        drawNumber(p);
        p.fillPath(rimPath, Qt::white);
    });
    cell.cleared.resize(grown.size());
    // The mask has no half tones, so a pixel belongs to the shape from about half coverage on. The
    // blend between fill and rim keeps its smooth edge.
    std::transform(grown.begin(), grown.end(), cell.cleared.begin(), [](int a) { return a >= 128; });

    const int column = day - 1;
    PutCell(sheet, size, column, kOrdinaryRow, cell, &style.ordinary);
    PutCell(sheet, size, column, kHolidayRow, cell, &style.holiday);
    PutCell(sheet, size, column, kMaskRow, cell, nullptr);
}

// For a 30x30 cell the tile is 28x28 with corner radius 6, and the inner area is 23.5x23.5 with
// radius 3.75, leaving a rim of 2.25.
void PutHighlight(QImage& sheet, Cell size, const PanelStyle& style) {
    const qreal side = std::min(size.width, size.height);
    const qreal inset = side / 30.0;
    const qreal rimWidth = side * 0.075;
    const qreal radius = side * 0.2;
    const QRectF tile(inset, inset, size.width - 2 * inset, size.height - 2 * inset);
    const QRectF inside = tile.adjusted(rimWidth, rimWidth, -rimWidth, -rimWidth);

    CellPictures cell;
    const std::vector<int> outer = Coverage(size, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(tile, radius, radius);
    });
    cell.cleared.resize(outer.size());
    std::transform(outer.begin(), outer.end(), cell.cleared.begin(), [](int a) { return a >= 128; });
    cell.inner = Coverage(size, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Reducing the radius by the rim's width keeps the rim equally thick around the corners.
        p.drawRoundedRect(inside, radius - rimWidth, radius - rimWidth);
    });

    // The tile has one set of colours, so both picture rows get the same cell.
    PutCell(sheet, size, kHighlightColumn, kOrdinaryRow, cell, &style.highlight);
    PutCell(sheet, size, kHighlightColumn, kHolidayRow, cell, &style.highlight);
    PutCell(sheet, size, kHighlightColumn, kMaskRow, cell, nullptr);
}

}  // namespace

QImage DrawPanelSheet(const PanelStyle& style) {
    // Clamped here too, for callers that do not come through the option parser: a side of 300 is
    // drawn as 256.
    const Cell size{std::clamp(style.cellWidth, kMinimumCellSide, kMaximumCellSide),
                    std::clamp(style.cellHeight, kMinimumCellSide, kMaximumCellSide)};
    QImage sheet(kPanelColumns * size.width, kPanelRows * size.height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    sheet.fill(Qt::black);
    // One font object serves all 31 days, so the fitting is done once and the numbers match in
    // size.
    const DigitFont font(size.width, size.height, style.fontFamily);
    for (int day = 1; day <= 31; ++day) PutDay(sheet, size, day, font, style);
    PutHighlight(sheet, size, style);
    return sheet;
}

QImage DrawPanelSheet(int cellSize) {
    PanelStyle style;
    style.cellWidth = cellSize;
    style.cellHeight = cellSize;
    return DrawPanelSheet(style);
}

}  // namespace zv
