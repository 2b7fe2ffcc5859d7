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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage view_;
    TExactPointer* pointer_;
};

}  // namespace zv
