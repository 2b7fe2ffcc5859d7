// zv-iconmaker <folder>
// Draws the launcher icons into <folder>/hicolor/<n>x<n>/apps/ as PNG files,
// in every size desktops look for: Korvel's is the program's own icon, the
// one its windows carry; Brimsel's is the same page with a converting arrow
// on it, so the two launchers tell apart in a menu.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>

#include "forms/ProgramIcon.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

QImage BrimselIconImage(int size) {
    QImage icon = zv::ProgramIconImage(size);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing, size >= 24);
    // A round badge over the lower right of the page, with a right arrow.
    const qreal unit = size / 16.0;
    const QRectF badge(7.5 * unit, 7.5 * unit, 8.5 * unit, 8.5 * unit);
    painter.setPen(QPen(Qt::white, std::max<qreal>(1.0, 0.6 * unit)));
    painter.setBrush(QColor(0x2A, 0x8A, 0x4A));
    painter.drawEllipse(badge.adjusted(0.3 * unit, 0.3 * unit, -0.3 * unit, -0.3 * unit));

    const QPointF c = badge.center();
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(-2.6 * unit, -0.8 * unit));
    arrow.lineTo(c + QPointF(0.2 * unit, -0.8 * unit));
    arrow.lineTo(c + QPointF(0.2 * unit, -2.3 * unit));
    arrow.lineTo(c + QPointF(2.8 * unit, 0.0));
    arrow.lineTo(c + QPointF(0.2 * unit, 2.3 * unit));
    arrow.lineTo(c + QPointF(0.2 * unit, 0.8 * unit));
    arrow.lineTo(c + QPointF(-2.6 * unit, 0.8 * unit));
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    return icon;
}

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
            !Save(BrimselIconImage(size), folder + QStringLiteral("/org.zelvanto.Brimsel.png")))
            return 1;
    }
    return 0;
}
