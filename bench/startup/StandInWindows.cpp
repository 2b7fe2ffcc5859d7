#include "bench/startup/StandInWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>

#include "platform/texts/CodePage932.h"

namespace zv::bench {

void PictureWindow::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(Cp932ToUtf8Lossy(caption)));
}

void PictureWindow::ShowPicture(const Raster& picture) {
    if (picture_.width() != picture.Width() || picture_.height() != picture.Height())
        picture_ = QImage(picture.Width(), picture.Height(), QImage::Format_RGB32);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.Width()) * sizeof(std::uint32_t);
    for (std::int32_t y = 0; y < picture.Height(); ++y) std::memcpy(picture_.scanLine(y), picture.Row(y), rowBytes);
    update();
}

void PictureWindow::SetClientSize(std::int32_t width, std::int32_t height) { setFixedSize(width, height); }

void PictureWindow::paintEvent(QPaintEvent* event) {
    Painted = true;
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

template <class Window>
void ShowUntilPainted(Window& window) {
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.Painted && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

template void ShowUntilPainted<PictureWindow>(PictureWindow&);
template void ShowUntilPainted<EmptyWindow>(EmptyWindow&);

}  // namespace zv::bench
