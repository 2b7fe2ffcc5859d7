#pragma once
// zv-panelmaker's command line: the sheet's style, where to write it, and
// whether an existing file may be replaced.

#include <QString>
#include <QStringList>

#include <optional>

#include "tools/samplemaker/PanelSheet.h"

namespace zv {

struct PanelOptions {
    PanelStyle style;
    QString output = QStringLiteral("Panel.bmp");
    bool force = false;
    bool listFonts = false;
    bool help = false;
};

extern const char* const kPanelMakerUsage;

// The options of arguments (without the program name). On a mistake, nullopt
// with error saying what was wrong. The font's name is checked later, against
// the fonts a running application sees.
std::optional<PanelOptions> ParsePanelOptions(const QStringList& arguments, QString& error);

}  // namespace zv
