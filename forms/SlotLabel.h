#pragma once
// A schedule slot label over the picture. It takes every mouse event over its
// rectangle, transparent or not, so the picture under it cannot be clicked
// there; a left click (press and release on it) is its only action.

#include <QLabel>

#include "calendar/SlotLabelState.h"

class QFont;

namespace zv {

class TExactPointer;

// A slot font as stored, for Qt. Stored sizes are points; a negative one is
// a character height in pixels at 96 dots per inch, and 0 leaves the size
// the window gives its controls.
QFont FontFromSlotFont(const SlotFont& font);

class TSlotLabel : public QLabel {
    Q_OBJECT
public:
    explicit TSlotLabel(QWidget* parent);

    // Bounds, font face, size, style and colour, background, transparency,
    // hint and text.
    void ApplyLook(const SlotLabelState& look);
    // The text a refresh or a click shows, bold or not.
    void ShowText(const std::string& cp932Caption, bool bold);
    // Loads what drawing the text shown needs (the font database on the
    // first call in a process), so that the next paint finds it ready; from
    // then on the label's face is named by its installed family
    // (DrawnFamily).
    void PrepareFont();

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void NameForScreenReaders();

    bool pressed_ = false;
    bool facesDrawn_ = false;
    TExactPointer* pointer_;
};

}  // namespace zv
