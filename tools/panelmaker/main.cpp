// zv-panelmaker [options] [FILE]
// Draws a panel sheet for Korvel in the user's own font, cell size and
// colours, in the layout and the bitmap form the calendar reads. See
// kPanelMakerUsage for the options.

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

#include "tools/panelmaker/PanelOptions.h"
#include "tools/samplemaker/BmpFile.h"
#include "tools/samplemaker/PanelSheet.h"

namespace {

int Fail(const QString& message, int status = 1) {
    std::fprintf(stderr, "zv-panelmaker: %s\n", qPrintable(message));
    return status;
}

// The installed family of that name, as the font database spells it.
QString InstalledFamily(const QString& wanted) {
    for (const QString& family : QFontDatabase::families())
        if (family.compare(wanted, Qt::CaseInsensitive) == 0) return family;
    return QString();
}

// Whole or not at all: a sheet in use is never left half-written.
bool WriteWhole(const QString& path, const std::string& bytes, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const std::optional<zv::PanelOptions> options = zv::ParsePanelOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "zv-panelmaker: %s\n%s", qPrintable(error), zv::kPanelMakerUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(zv::kPanelMakerUsage, stdout);
        return 0;
    }

    // Drawing needs fonts but no screen, so the program never waits on (or
    // fails with) the user's display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    if (options->listFonts) {
        for (const QString& family : QFontDatabase::families()) std::printf("%s\n", qPrintable(family));
        return 0;
    }

    zv::PanelStyle style = options->style;
    if (!style.fontFamily.isEmpty()) {
        const QString family = InstalledFamily(style.fontFamily);
        // Qt would quietly draw with another face; the user asked for this one.
        if (family.isEmpty())
            return Fail(
                QStringLiteral("no font family \"%1\" is installed (--list-fonts lists them)").arg(style.fontFamily));
        style.fontFamily = family;
    }

    const QString& output = options->output;
    if (QFileInfo::exists(output) && !options->force)
        return Fail(output + QStringLiteral(" exists; --force replaces it"));

    const QImage sheet = zv::DrawPanelSheet(style);
    if (!WriteWhole(output, zv::EncodeBmp24(sheet), error)) return Fail(error);
    std::printf("zv-panelmaker: wrote %s, %d x %d pixels, cells of %d x %d\n", qPrintable(output), sheet.width(),
                sheet.height(), style.cellWidth, style.cellHeight);
    return 0;
}
