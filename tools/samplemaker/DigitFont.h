#pragma once
// The face the day numbers are drawn with, sized for one panel cell. A bold
// face is taken when one is installed; otherwise a regular face is drawn
// heavier by stroking its outlines, so the numbers keep their weight on
// machines with only the Japanese fonts.

#include <QFont>
#include <QPainterPath>
#include <QString>

namespace zv {

class DigitFont {
public:
    // Needs a QGuiApplication. family: the face to draw with, in bold when it
    // has a bold style; empty picks a bold sans face, or IPA Gothic.
    explicit DigitFont(int cellSize) : DigitFont(cellSize, cellSize) {}
    DigitFont(int cellWidth, int cellHeight, const QString& family = QString());

    // The outline of number, placed centred in a cell whose top-left is (0, 0).
    // All numbers share one size and one baseline.
    QPainterPath NumberPath(int number) const;
    // Pen width that thickens a regular face to a bold look; 0 for a bold face.
    qreal ExtraWeight() const { return extraWeight_; }
    // How far the mask reaches beyond the number's outline on each side.
    qreal RimWidth() const { return cellSide_ * 0.055; }

private:
    int cellWidth_;
    int cellSide_;  // the shorter side: weights and rims follow it
    QFont font_;
    qreal extraWeight_ = 0;
    qreal scaleX_ = 1, scaleY_ = 1;
    qreal digitTop_ = 0;  // top of the digits in the unscaled outline
    qreal cellTop_ = 0;   // where that top lands in the cell
};

}  // namespace zv
