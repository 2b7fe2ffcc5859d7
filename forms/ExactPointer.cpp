/*
 * Two event filters feed one calculation. The widget's Show events tell when to look for its
 * window again, and that window's mouse events leave their unrounded position behind. PixelOf
 * moves this position into widget coordinates and takes the floor, or falls back on the event's
 * own position. Neither filter swallows an event.
 */
#include "forms/ExactPointer.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace zv {

TExactPointer::TExactPointer(QWidget& widget) : QObject(&widget), widget_(widget) {
    widget_.installEventFilter(this);
    WatchWindow();
}

void TExactPointer::WatchWindow() {
    QWindow* window = widget_.window()->windowHandle();
    if (window == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    // A position from the old window must not be matched against events of the new one.
    known_ = false;
    if (window_) window_->installEventFilter(this);
}

bool TExactPointer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widget_) {
        if (event->type() == QEvent::Show) WatchWindow();
    } else if (watched == window_) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                windowPosition_ = static_cast<QMouseEvent*>(event)->position();
                known_ = true;
                break;
            default: break;
        }
    }
    return false;
}

QPoint TExactPointer::PixelOf(const QMouseEvent& event) const {
    const QPointF rounded = event.position();
    QPointF at = rounded;
    if (known_) {
        // Only the window's own event, which the widget's is the rounded copy
        // of, is taken: an event sent to the widget directly stands alone.
        const QPointF exact = windowPosition_ - QPointF(widget_.mapTo(widget_.window(), QPoint(0, 0)));
        // With the widget at the window's origin, 100.5 arrives rounded as 101; the difference of
        // 0.5 is accepted and the floor gives 100.
        if (std::abs(exact.x() - rounded.x()) <= 0.5 && std::abs(exact.y() - rounded.y()) <= 0.5) at = exact;
    }
    return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

}  // namespace zv
