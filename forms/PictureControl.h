#pragma once
// The main window's picture control (ImageFront): the composed calendar drawn
// unscaled at (0, 0), and the mouse events in the order the calendar expects.

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "platform/images/Raster.h"

namespace zv {

class TExactPointer;

// An image of picture's pixels where they lie, no copy made; it keeps them
// alive and shows what is drawn into the raster later (null for no
// picture).
QImage ImageOver(const Raster& picture);

class TPictureControl : public QWidget {
    Q_OBJECT
public:
    explicit TPictureControl(QWidget* parent);

    // Shows the finished picture from its own memory and repaints: the
    // raster is the picture on screen until the next call. The control's
    // size is left alone: the window sizes it to the wallpaper.
    void ShowPicture(const Raster& picture);
    // A copy of what is on screen; null before the first picture.
    QImage Picture() const { return view_.copy(); }
    // Where the keyboard's focus mark goes (the selected day's cell); the
    // mark is its outline, nothing inside. It shows while the control has
    // the focus and the keyboard was last used on it (a key, or Tab into
    // it), as desktops show focus cues: a mouse user sees the bare picture.
    void SetFocusMark(const QRect& cell);
    QRect FocusMark() const { return focusMark_; }

signals:
    // A press of any button at picture coordinates, and where it was on the
    // screen as the window system gave it (which stays right whatever Qt
    // believes about the window's place).
    void MouseDown(Qt::MouseButton button, QPoint position, QPoint screenPosition);
    void MouseMove(QPoint position);
    // A left double click, between the two presses it arrives with.
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Where the picture covers the whole control, nothing beneath it is
    // painted first (the window's background, a whole wallpaper's size).
    void MarkOpaque();

    QImage view_;
    QRect focusMark_;
    bool keyboardUsed_ = false;
    TExactPointer* pointer_;
};

}  // namespace zv
