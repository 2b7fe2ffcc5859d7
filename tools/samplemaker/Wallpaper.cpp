#include "tools/samplemaker/Wallpaper.h"

#include "tools/samplemaker/PanelSheet.h"

#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdint>

namespace zv {
namespace {

constexpr int W = kSampleWallWidth;
constexpr int H = kSampleWallHeight;
// The calendar's place with the default settings and the sample panel sheet.
constexpr int kGridLeft = 15;
constexpr int kGridTop = 20;
constexpr int kCell = kSampleCellSize;

void PaintSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 215);
    sky.setColorAt(0.00, QColor(0x1B, 0x27, 0x4A));
    sky.setColorAt(0.45, QColor(0x3A, 0x4E, 0x80));
    sky.setColorAt(0.80, QColor(0x7A, 0x70, 0x98));
    sky.setColorAt(1.00, QColor(0xC8, 0x8E, 0x84));
    p.fillRect(QRect(0, 0, W, H), sky);

    // A faint glow where the sun has gone down.
    QRadialGradient glow(QPointF(150, 215), 140);
    glow.setColorAt(0.0, QColor(0xF4, 0xB4, 0x8A, 110));
    glow.setColorAt(1.0, QColor(0xF4, 0xB4, 0x8A, 0));
    p.fillRect(QRect(0, 0, W, H), glow);
}

// A few dim stars, always in the same places; a small generator keeps the
// picture the same on every machine.
void PaintStars(QPainter& p) {
    std::uint32_t seed = 20240601u;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 28; ++i) {
        const int x = next(W);
        const int y = next(120);
        const int alpha = 40 + next(70);
        p.setBrush(QColor(0xFF, 0xF6, 0xE0, alpha));
        p.drawEllipse(QPointF(x + 0.5, y + 0.5), 0.7, 0.7);
    }
}

// A soft band of cloud: a few overlapping ellipses, very transparent.
void PaintCloud(QPainter& p, qreal x, qreal y, qreal width, int alpha) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xD8, 0xE8, alpha));
    p.drawEllipse(QRectF(x, y, width, 7));
    p.drawEllipse(QRectF(x + width * 0.2, y - 3, width * 0.45, 8));
    p.drawEllipse(QRectF(x + width * 0.5, y + 1, width * 0.4, 6));
}

// One ridge line across the picture, filled down to the bottom.
void PaintRidge(QPainter& p, std::initializer_list<QPointF> ridge, const QColor& top, const QColor& bottom) {
    QPainterPath hill;
    auto it = ridge.begin();
    hill.moveTo(-5, H + 5);
    hill.lineTo(it->x(), it->y());
    QPointF last = *it;
    for (++it; it != ridge.end(); ++it) {
        const QPointF mid = (last + *it) / 2;
        hill.quadTo(last, mid);
        last = *it;
    }
    hill.lineTo(last);
    hill.lineTo(W + 5, H + 5);
    hill.closeSubpath();
    QLinearGradient shade(0, hill.boundingRect().top(), 0, H);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    p.fillPath(hill, shade);
}

void PaintHills(QPainter& p) {
    PaintRidge(p, {{-5, 204}, {40, 199}, {95, 205}, {150, 197}, {205, 203}, {245, 199}}, QColor(0x5A, 0x4C, 0x70),
               QColor(0x3A, 0x34, 0x52));
    PaintRidge(p, {{-5, 211}, {55, 205}, {120, 212}, {180, 205}, {245, 210}}, QColor(0x33, 0x30, 0x4C),
               QColor(0x22, 0x22, 0x38));
    PaintRidge(p, {{-5, 222}, {70, 212}, {140, 220}, {200, 210}, {245, 217}}, QColor(0x1E, 0x24, 0x36),
               QColor(0x10, 0x14, 0x20));
}

// Month-step marks: small arrows in the top corners, above the first row of
// cells, so a click on them cannot be mistaken for a click on a day. They keep
// to the outer edge, clear of the weekday names of the first and last column.
void PaintCornerArrow(QPainter& p, qreal centreX, bool pointsLeft) {
    const qreal centreY = 9.5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0C, 0x12, 0x24, 120));
    p.drawRoundedRect(QRectF(centreX - 9, centreY - 7.5, 18, 15), 7.5, 7.5);

    const qreal dir = pointsLeft ? -1 : 1;
    QPainterPath arrow;
    arrow.moveTo(centreX + dir * 5, centreY);
    arrow.lineTo(centreX - dir * 3.5, centreY - 5);
    arrow.lineTo(centreX - dir * 3.5, centreY + 5);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(0xF6, 0xF0, 0xE4));
}

QFont WeekdayFont() {
    // The IPA faces come with the program's own packages; any other face may
    // lack the characters.
    const QStringList installed = QFontDatabase::families();
    QFont font;
    for (const char* family : {"IPAGothic", "IPAPGothic"}) {
        if (installed.contains(family)) {
            font = QFont(family);
            break;
        }
    }
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// The weekday names in the band above the grid, one over each column, Sunday
// first. They are drawn as the sample panel sheet draws its day numbers: a
// light body in a dark rim, and Sunday and Saturday, the holidays of the
// default settings, in the sheet's holiday colours. A regular face is
// thickened a little to match the heavy numbers.
void PaintWeekdayNames(QPainter& p) {
    static constexpr const char* kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
    const QFont font = WeekdayFont();
    const PanelStyle style;
    constexpr qreal kRim = 1.4;
    constexpr qreal kThicken = 0.5;
    for (int column = 0; column < 7; ++column) {
        QPainterPath name;
        name.addText(0, 0, font, QString::fromUtf8(kNames[column]));
        const QPointF centre(kGridLeft + kCell * column + kCell / 2.0, kGridTop / 2.0);
        name.translate(centre - name.boundingRect().center());
        const bool holiday = column == 0 || column == 6;
        const GlyphColours& colours = holiday ? style.holiday : style.ordinary;
        p.strokePath(name, QPen(QColor::fromRgb(colours.outline), 2 * kRim + kThicken, Qt::SolidLine, Qt::RoundCap,
                                Qt::RoundJoin));
        p.fillPath(name, QColor::fromRgb(colours.fill));
        p.strokePath(name, QPen(QColor::fromRgb(colours.fill), kThicken, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

}  // namespace

QImage DrawWallpaper() {
    QImage wall(W, H, QImage::Format_RGB32);
    QPainter p(&wall);
    p.setRenderHint(QPainter::Antialiasing, true);
    PaintSky(p);
    PaintStars(p);
    PaintCloud(p, 20, 150, 90, 26);
    PaintCloud(p, 130, 128, 80, 20);
    PaintHills(p);
    PaintCornerArrow(p, 11.5, true);
    PaintCornerArrow(p, W - 11.5, false);
    PaintWeekdayNames(p);
    p.end();
    return wall;
}

}  // namespace zv
