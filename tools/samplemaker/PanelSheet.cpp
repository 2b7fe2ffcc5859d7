#include "tools/samplemaker/PanelSheet.h"

#include "tools/samplemaker/DigitFont.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <vector>

namespace zv {
namespace {

struct GlyphColours {
    QRgb fill;
    QRgb outline;
};

// White numbers with a dark rim read on light and dark pictures alike.
constexpr GlyphColours kOrdinary{qRgb(0xFF, 0xFF, 0xFF), qRgb(0x14, 0x1C, 0x30)};
constexpr GlyphColours kHoliday{qRgb(0xFF, 0x5A, 0x5A), qRgb(0x30, 0x0C, 0x14)};

// The selected day becomes a dark tile with a warm rim. The tile is ORed with
// the day's glyph, so it is kept dark: white and red numbers stay bright on
// it, and the dark rims of the numbers merge into it.
constexpr QRgb kHighlightTile = qRgb(0x18, 0x38, 0x60);
constexpr QRgb kHighlightRim = qRgb(0xFF, 0xC8, 0x3C);

// Coverage (0..255) of whatever draw() paints, sampled per pixel of a cell.
template <typename Draw>
std::vector<int> Coverage(int cellSize, Draw draw) {
    QImage canvas(cellSize, cellSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        draw(painter);
    }
    std::vector<int> alpha(static_cast<size_t>(cellSize) * static_cast<size_t>(cellSize));
    for (int y = 0; y < cellSize; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < cellSize; ++x) alpha[static_cast<size_t>(y * cellSize + x)] = qAlpha(row[x]);
    }
    return alpha;
}

QRgb Mix(QRgb from, QRgb to, int weight /* 0..255 towards to */) {
    auto channel = [weight](int a, int b) { return (a * (255 - weight) + b * weight + 127) / 255; };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)),
                channel(qBlue(from), qBlue(to)));
}

// A cell's mask and glyphs, all from two coverages: shape (what the mask
// clears) and inner (the weight of the glyph's inner colour over its rim).
struct CellPictures {
    std::vector<bool> cleared;
    std::vector<int> inner;
};

void PutCell(QImage& sheet, int cellSize, int column, int row, const CellPictures& cell,
             const GlyphColours* colours) {
    for (int y = 0; y < cellSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(row * cellSize + y)) + column * cellSize;
        for (int x = 0; x < cellSize; ++x) {
            const auto i = static_cast<size_t>(y * cellSize + x);
            if (!colours) {
                line[x] = cell.cleared[i] ? qRgb(0, 0, 0) : qRgb(0xFF, 0xFF, 0xFF);
            } else {
                line[x] = cell.cleared[i] ? Mix(colours->outline, colours->fill, cell.inner[i]) : qRgb(0, 0, 0);
            }
        }
    }
}

void PutDay(QImage& sheet, int cellSize, int day, const DigitFont& font) {
    const QPainterPath number = font.NumberPath(day);
    const QPen embolden(Qt::white, font.ExtraWeight(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const auto drawNumber = [&](QPainter& p) {
        p.fillPath(number, Qt::white);
        if (embolden.widthF() > 0) p.strokePath(number, embolden);
    };

    QPainterPathStroker rim;
    rim.setWidth(2 * font.RimWidth() + embolden.widthF());
    rim.setJoinStyle(Qt::RoundJoin);
    rim.setCapStyle(Qt::RoundCap);
    const QPainterPath rimPath = rim.createStroke(number);

    CellPictures cell;
    cell.inner = Coverage(cellSize, drawNumber);
    const std::vector<int> grown = Coverage(cellSize, [&](QPainter& p) {
        drawNumber(p);
        p.fillPath(rimPath, Qt::white);
    });
    cell.cleared.resize(grown.size());
    std::transform(grown.begin(), grown.end(), cell.cleared.begin(), [](int a) { return a >= 128; });

    const int column = day - 1;
    PutCell(sheet, cellSize, column, kOrdinaryRow, cell, &kOrdinary);
    PutCell(sheet, cellSize, column, kHolidayRow, cell, &kHoliday);
    PutCell(sheet, cellSize, column, kMaskRow, cell, nullptr);
}

void PutHighlight(QImage& sheet, int cellSize) {
    const qreal inset = cellSize / 30.0;
    const qreal rimWidth = cellSize * 0.075;
    const qreal radius = cellSize * 0.2;
    const QRectF tile(inset, inset, cellSize - 2 * inset, cellSize - 2 * inset);
    const QRectF inside = tile.adjusted(rimWidth, rimWidth, -rimWidth, -rimWidth);

    CellPictures cell;
    const std::vector<int> outer = Coverage(cellSize, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(tile, radius, radius);
    });
    cell.cleared.resize(outer.size());
    std::transform(outer.begin(), outer.end(), cell.cleared.begin(), [](int a) { return a >= 128; });
    cell.inner = Coverage(cellSize, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(inside, radius - rimWidth, radius - rimWidth);
    });

    const GlyphColours mark{kHighlightTile, kHighlightRim};
    PutCell(sheet, cellSize, kHighlightColumn, kOrdinaryRow, cell, &mark);
    PutCell(sheet, cellSize, kHighlightColumn, kHolidayRow, cell, &mark);
    PutCell(sheet, cellSize, kHighlightColumn, kMaskRow, cell, nullptr);
}

}  // namespace

QImage DrawPanelSheet(int cellSize) {
    QImage sheet(kPanelColumns * cellSize, kPanelRows * cellSize, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    const DigitFont font(cellSize);
    for (int day = 1; day <= 31; ++day) PutDay(sheet, cellSize, day, font);
    PutHighlight(sheet, cellSize);
    return sheet;
}

}  // namespace zv
