// The baseline of the whole-program figures in desktop.sh: the least a Qt
// program showing a window can be. With a picture file it shows that
// picture as a QPixmap in a label of the picture's size, without one a label
// with a line of text.
// "--make-jpeg WIDTH HEIGHT PATH" writes a picture of that size to show
// (a gradient with noise, so the JPEG is as large as a photograph's).

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cstdlib>
#include <cstring>
#include <random>

namespace {

int MakeJpeg(int width, int height, const char* path) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 noise(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = static_cast<int>(noise() % 32);
            row[x] = qRgb((x * 255 / width + n) % 256, (y * 255 / height + n) % 256, (x + y + n) % 256);
        }
    }
    return image.save(QString::fromLocal8Bit(path), "JPG", 90) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--make-jpeg") == 0) {
        QGuiApplication app(argc, argv);
        return MakeJpeg(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    }
    QApplication app(argc, argv);
    QLabel label;
    label.setWindowTitle(QStringLiteral("minimal"));
    if (argc >= 2) {
        const QPixmap picture(QString::fromLocal8Bit(argv[1]));
        label.setPixmap(picture);
        // The whole picture, as Korvel shows its wallpaper: a window left to
        // its size hint is cut to two thirds of the screen.
        label.setFixedSize(picture.size());
    } else
        label.setText(QStringLiteral("A minimal Qt window"));
    label.show();
    return app.exec();
}
