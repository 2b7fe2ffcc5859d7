/*
 * Moves a window so that its frame rectangle is centred on a screen's available area, keeping its
 * size; with no screen found it stays put.
 */
#include "platform/widgets/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zv {

void CentreOnScreen(QWidget& window) {
    const QWidget* owner = window.parentWidget();
    QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace zv
