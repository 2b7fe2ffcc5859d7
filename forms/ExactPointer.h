#pragma once
// The logical pixel under the pointer, exactly. On a screen with a device
// pixel ratio above 1 the pointer can rest between two logical pixels (x.5 at
// a ratio of 2), and Qt hands a widget its mouse positions rounded to whole
// logical pixels: the right half of every pixel would go to its neighbour,
// and a click at a calendar cell's edge to the next day. The window the
// widget lies in still gets the exact position; this keeps it.

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;
class QWindow;

namespace zv {

class TExactPointer : public QObject {
public:
    // Follows widget's window from each time the widget is shown (a window
    // whose frame changes is made anew).
    explicit TExactPointer(QWidget& widget);

    // The pixel of widget the event's pointer lies in.
    QPoint PixelOf(const QMouseEvent& event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchWindow();

    QWidget& widget_;
    QPointer<QWindow> window_;
    QPointF windowPosition_;  // of the last mouse event the window had
    bool known_ = false;
};

}  // namespace zv
