/*
 * Chooses a face for the day numbers and fits it to one cell. The constructor measures large
 * outlines once and derives two scale factors and a top edge, which NumberPath then applies to
 * every number. Measuring the 8 and the widest of 10 to 31 beforehand is what gives all numbers
 * the same size and baseline.
 */
#include "tools/samplemaker/DigitFont.h"

#include <QFontDatabase>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

constexpr int kOutlinePixelSize = 100;  // the outlines are taken large and scaled down

QPainterPath RawNumber(const QFont& font, int number) {
    QPainterPath path;
    path.addText(0, 0, font, QString::number(number));
    return path;
}

// A false result leaves the requested face regular and makes the constructor set the extra weight
// that is stroked on later.
bool HasBoldStyle(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    return styles.contains("Bold") || QFontDatabase::bold(family, "Bold");
}

// Bold sans faces first; the IPA faces come with the program's own packages,
// so they are the dependable fallback.
QFont ChooseFace(const QString& family, bool& hasBoldFace) {
    if (!family.isEmpty()) {
        hasBoldFace = HasBoldStyle(family);
        QFont font(family);
        font.setBold(hasBoldFace);
        return font;
    }
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"DejaVu Sans", "Nimbus Sans", "Liberation Sans", "Noto Sans"}) {
        if (installed.contains(family) && QFontDatabase::styles(family).contains("Bold")) {
            hasBoldFace = true;
            QFont font(family);
            font.setBold(true);
            return font;
        }
    }
    hasBoldFace = false;
    for (const char* family : {"IPAGothic", "IPAPGothic"}) {
        if (installed.contains(family)) return QFont(family);
    }
    return QFont();
}

}  // namespace

DigitFont::DigitFont(int cellWidth, int cellHeight, const QString& family)
    : cellWidth_(cellWidth), cellSide_(std::min(cellWidth, cellHeight)) {
    bool hasBoldFace = false;
    font_ = ChooseFace(family, hasBoldFace);
    font_.setPixelSize(kOutlinePixelSize);
    font_.setStyleStrategy(QFont::PreferOutline);
    // A regular face in a 30-pixel cell gets a pen of 1.35 pixels; the two room calculations below
    // subtract it, since half the pen sticks out on each side.
    extraWeight_ = hasBoldFace ? 0.0 : cellSide_ * 0.045;

    const QRectF eight = RawNumber(font_, 8).boundingRect();
    qreal widest = 0;
    for (int n = 10; n <= 31; ++n) widest = std::max(widest, RawNumber(font_, n).boundingRect().width());

    // Half a cell high; two digits, rim included, leave room for the mark of
    // the selected day along the cell's edge.
    const qreal digitHeight = std::round(cellHeight * 0.5) - extraWeight_;
    const qreal widthRoom = cellWidth * 0.66 - extraWeight_;
    scaleY_ = digitHeight / eight.height();
    // Width may be squeezed but never stretched. In a 30x30 cell with a bold face, an 8 of height
    // 75 gives scaleY 15 / 75 = 0.2; a widest number of 110 gives 19.8 / 110 = 0.18, which becomes
    // scaleX.
    scaleX_ = std::min(scaleY_, widthRoom / widest);
    digitTop_ = eight.top();
    cellTop_ = std::floor((cellHeight - digitHeight) / 2);
}

QPainterPath DigitFont::NumberPath(int number) const {
    const QPainterPath raw = RawNumber(font_, number);
    const QRectF bounds = raw.boundingRect();
    const qreal width = bounds.width() * scaleX_;
    // Centres the inked width, not the advance width, and rounds so that the left edge falls on a
    // whole pixel.
    const qreal left = std::round((cellWidth_ - width) / 2);
    QTransform place;
    // Points are scaled first and then moved. The vertical shift uses the top of the 8 rather than
    // this number's own top, which keeps the baseline common.
    place.translate(left - bounds.left() * scaleX_, cellTop_ - digitTop_ * scaleY_);
    place.scale(scaleX_, scaleY_);
    return place.map(raw);
}

}  // namespace zv
