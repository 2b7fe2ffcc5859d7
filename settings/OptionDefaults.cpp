/*
 * Supplies the built-in option values: ApplyDefaultOptions overwrites fields of an OptionValues
 * the caller already has, and DefaultOptionValues does the same to a fresh one. The picture names
 * are joined straight onto baseDir, so baseDir must end in its separator.
 */
#include "settings/OptionFile.h"

#include "platform/texts/CodePage932.h"

namespace zv {
namespace {

constexpr std::int32_t kWhite = 16777215;
constexpr std::int32_t kBlack = 0;

LabelOptions DefaultLabel(std::int32_t top) {
    LabelOptions label;
    label.Left = 10;
    label.Top = top;
    label.Width = 220;
    label.Height = 40;
    label.FontName = Sjis("ＭＳ Ｐゴシック");
    label.FontSize = 9;
    label.FontColor = kWhite;
    label.Transparent = true;
    label.Color = kBlack;
    return label;
}

}  // namespace

void ApplyDefaultOptions(OptionValues& values, const std::string& baseDir) {
    values.HolidayFlags = {1, 0, 0, 0, 0, 0, 1};
    values.SlotOffset1 = 0;
    values.SlotOffset2 = 1;
    values.CalendarX = 15;
    values.CalendarY = 20;
    // Each label is 40 high, so tops of 215 and 265 leave 10 between them.
    values.Label1 = DefaultLabel(215);
    values.Label2 = DefaultLabel(265);
    values.WallFileName = baseDir + "Wall.jpg";
    values.PanelFileName = baseDir + "Panel.bmp";
    values.KeepDays = 30;
}

OptionValues DefaultOptionValues(const std::string& baseDir) {
    OptionValues values;
    ApplyDefaultOptions(values, baseDir);
    return values;
}

}  // namespace zv
