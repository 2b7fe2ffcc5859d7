#pragma once
// The main window's picture control (ImageFront): the composed calendar drawn
// unscaled at (0, 0), and the mouse events in the order the calendar expects.

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "platform/images/Raster.h"

namespace zv {

class TExactPointer;

class TPictureControl : public QWidget {
    Q_OBJECT
public:
    explicit TPictureControl(QWidget* parent);

    // Copies the finished picture in one step and repaints. The control's
    // size is left alone: the window sizes it to the wallpaper.
    void ShowPicture(const Raster& picture);
    // What is on screen; null before the first picture.
    const QImage& Picture() const { return picture_; }

signals:
    // A press of any button at picture coordinates.
    void MouseDown(Qt::MouseButton button, QPoint position);
    void MouseMove(QPoint position);
    // A left double click, between the two presses it arrives with.
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    TExactPointer* pointer_;
};

}  // namespace zv
