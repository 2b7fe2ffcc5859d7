#include "bench/startup/StandInWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>

#include "forms/PictureControl.h"
#include "platform/texts/CodePage932.h"

namespace zv::bench {

void PictureWindow::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(Cp932ToUtf8Lossy(caption)));
}

void PictureWindow::ShowPicture(const Raster& picture) {
    view_ = ImageOver(picture);
    update();
}

void PictureWindow::SetClientSize(std::int32_t width, std::int32_t height) { setFixedSize(width, height); }

void PictureWindow::paintEvent(QPaintEvent* event) {
    // Set even without a picture, so the wait ends; it proves a paint, not an image.
    Painted = true;
    if (view_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), view_, event->rect());
}

// Gives up silently after 5 seconds, so a caller that must know checks Painted.
template <class Window>
void ShowUntilPainted(Window& window) {
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.Painted && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The template's body is only here, so each window type needs its own instantiation.
template void ShowUntilPainted<PictureWindow>(PictureWindow&);
template void ShowUntilPainted<EmptyWindow>(EmptyWindow&);

}  // namespace zv::bench
