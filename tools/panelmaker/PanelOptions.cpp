/*
 * Turns the panel maker's command line into a PanelOptions value, or into an error text for the
 * first mistake found. One loop walks the arguments, splits off a value written after "=", and
 * lets each option that needs a value fetch it through takeValue. Cell sizes and colours are
 * checked before they are written into the style. Repeating a style option replaces the earlier
 * value, whereas a second output file is refused.
 */
#include "tools/panelmaker/PanelOptions.h"

#include <QColor>
#include <QRegularExpression>

namespace zv {

const char* const kPanelMakerUsage =
    "usage: zv-panelmaker [options] [FILE]\n"
    "  Draws a panel sheet for Korvel: the day numbers 1 to 31 and the mark of the\n"
    "  selected day, 32 x 3 cells, as a 24-bit Windows bitmap (FILE, Panel.bmp by default).\n"
    "  --cell WxH              cell size in pixels, 8 to 256 a side (default 30x30;\n"
    "                          one number gives a square cell)\n"
    "  --font FAMILY           font family of the numbers (default: a bold sans face);\n"
    "                          its bold style is used when it has one\n"
    "  --color C               numbers of ordinary days (default white)\n"
    "  --outline-color C       their rim (default #141c30)\n"
    "  --holiday-color C       numbers of holidays (default #ff5a5a)\n"
    "  --holiday-outline-color C  their rim (default #300c14)\n"
    "  --highlight-color C     the selected day's tile (default #183860); it is ORed\n"
    "                          over the day's number, so keep it dark\n"
    "  --highlight-rim-color C the tile's rim (default #ffc83c)\n"
    "  --force                 replace FILE if it exists\n"
    "  --list-fonts            list the font families that can be used, and stop\n"
    "  Colours are #rrggbb or names such as white, red, navy.\n";

namespace {

// Reads "40x24" as 40 by 24 and "30" as 30 by 30. The style is written only after both sides pass,
// so a refused text leaves it as it was.
bool ParseCell(const QString& text, PanelStyle& style) {
    // At most four digits a side, so toInt cannot overflow; the range check below then turns away
    // numbers that are too large, such as 9999.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4})(?:[xX](\\d{1,4}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) return false;
    const int width = match.captured(1).toInt();
    const int height = match.hasCaptured(2) ? match.captured(2).toInt() : width;
    const auto fits = [](int side) { return side >= kMinimumCellSide && side <= kMaximumCellSide; };
    if (!fits(width) || !fits(height)) return false;
    style.cellWidth = width;
    style.cellHeight = height;
    return true;
}

// Takes any form QColor understands. The colour is rebuilt from red, green and blue alone, so an
// alpha part is dropped and the result is opaque.
bool ParseColour(const QString& text, QRgb& colour) {
    const QColor parsed = QColor::fromString(text);
    if (!parsed.isValid()) return false;
    colour = qRgb(parsed.red(), parsed.green(), parsed.blue());
    return true;
}

}  // namespace

// Every return of nullopt sets error first; on success error is left untouched. Parsing goes on
// after --help, so a mistake later on the line still wins over it.
std::optional<PanelOptions> ParsePanelOptions(const QStringList& arguments, QString& error) {
    PanelOptions options;
    // Shared by --output and the bare file name, so that giving both is caught. The output string
    // cannot tell this itself, because it starts with a default name.
    bool outputGiven = false;
    // The targets point into the local options object, so the table must be used only while that
    // object is alive and in place.
    const struct {
        const char* name;
        QRgb* target;
    } colourOptions[] = {
        {"--color", &options.style.ordinary.fill},
        {"--outline-color", &options.style.ordinary.outline},
        {"--holiday-color", &options.style.holiday.fill},
        {"--holiday-outline-color", &options.style.holiday.outline},
        {"--highlight-color", &options.style.highlight.fill},
        {"--highlight-rim-color", &options.style.highlight.outline},
    };

    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Options that take a value: "--name value" or "--name=value".
        QString name = argument;
        // Empty means no "=" was given, which differs from "--font=" with an empty value.
        std::optional<QString> value;
        // Only the first "=" splits, so "--output=a=b.bmp" gives the value "a=b.bmp". Short
        // options are not split: "-o=x" ends up as an unknown option.
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('='))) {
            name = argument.section(QLatin1Char('='), 0, 0);
            value = argument.section(QLatin1Char('='), 1);
        }
        // Must be called at most once per option, since it may move the loop index on.
        const auto takeValue = [&]() -> std::optional<QString> {
            if (value) return value;
            // Stepping i here keeps the loop from reading the value again as an argument of its
            // own. The next argument is taken as it stands, even when it starts with a dash.
            if (i + 1 < arguments.size()) return arguments[++i];
            error = name + QStringLiteral(" needs a value");
            return std::nullopt;
        };

        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            options.help = true;
        } else if (name == QLatin1String("--force") && !value) {
            // An option that takes no value matches only without one; "--force=1" falls through to
            // the unknown option error.
            options.force = true;
        } else if (name == QLatin1String("--list-fonts") && !value) {
            options.listFonts = true;
        } else if (name == QLatin1String("--cell")) {
            const auto cell = takeValue();
            if (!cell) return std::nullopt;
            if (!ParseCell(*cell, options.style)) {
                error = QStringLiteral("--cell %1: give WxH or one number, each side from %2 to %3 pixels")
                            .arg(*cell)
                            .arg(kMinimumCellSide)
                            .arg(kMaximumCellSide);
                return std::nullopt;
            }
        } else if (name == QLatin1String("--font")) {
            const auto family = takeValue();
            if (!family) return std::nullopt;
            if (family->trimmed().isEmpty()) {
                error = QStringLiteral("--font needs a font family");
                return std::nullopt;
            }
            options.style.fontFamily = family->trimmed();
        } else if (name == QLatin1String("--output") || name == QLatin1String("-o")) {
            const auto path = takeValue();
            if (!path) return std::nullopt;
            // An empty path is refused with the same message as a second file.
            if (outputGiven || path->isEmpty()) {
                error = QStringLiteral("give one output file");
                return std::nullopt;
            }
            options.output = *path;
            outputGiven = true;
        } else if (name.startsWith(QLatin1Char('-'))) {
            // Anything else with a leading dash is a colour option or a mistake. A file whose name
            // starts with a dash can therefore be given only through --output.
            bool known = false;
            for (const auto& colourOption : colourOptions) {
                if (name != QLatin1String(colourOption.name)) continue;
                known = true;
                const auto colour = takeValue();
                if (!colour) return std::nullopt;
                if (!ParseColour(*colour, *colourOption.target)) {
                    error = name + QStringLiteral(" ") + *colour + QStringLiteral(": not a colour");
                    return std::nullopt;
                }
            }
            if (!known) {
                // Shows the whole argument, with its "=value" part, as the user typed it.
                error = QStringLiteral("unknown option ") + argument;
                return std::nullopt;
            }
        } else {
            if (outputGiven) {
                error = QStringLiteral("give one output file");
                return std::nullopt;
            }
            options.output = argument;
            outputGiven = true;
        }
    }
    return options;
}

}  // namespace zv
