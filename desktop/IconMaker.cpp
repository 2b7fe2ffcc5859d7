// zv-iconmaker <folder>
// Draws the launcher icons into <folder>/hicolor/<n>x<n>/apps/ as PNG files,
// in every size desktops look for: each program's own icon, the one its
// windows carry, so a window and its menu entry look alike.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "converter/window/BrimselIcon.h"
#include "platform/widgets/ProgramIcon.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool Save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "zv-iconmaker: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zv-iconmaker <folder>\n", stderr);
        return 2;
    }
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const QDir root(QFile::decodeName(argv[1]));
    for (int size : kSizes) {
        const QString folder = root.filePath(QStringLiteral("hicolor/%1x%1/apps").arg(size));
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "zv-iconmaker: cannot create %s\n", qPrintable(folder));
            return 1;
        }
        if (!Save(zv::ProgramIconImage(size), folder + QStringLiteral("/org.zelvanto.Korvel.png")) ||
            !Save(brimsel::BrimselIconImage(size), folder + QStringLiteral("/org.zelvanto.Brimsel.png")))
            return 1;
    }
    return 0;
}
