/*
 * Turns OptionValues into the lines of the option file and back. Reading goes from the file to its
 * lines and then to ApplyLine, which picks the field by line index and hands the two label blocks
 * to ApplyLabelLine; writing appends the same fields in the same order. The lines carry no names,
 * so position alone ties the two directions together: a field added or moved in one must be added
 * or moved in the other, along with the index ranges and kOptionLineCount.
 */
#include "settings/OptionFile.h"

#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/NumberText.h"
#include "platform/texts/StoredColors.h"

namespace zv {
namespace {

// Only a line that is exactly "0" says no; anything else, even empty, says yes.
bool FlagLine(const std::string& line) { return line != "0"; }

// The 16-bit fields keep the low 16 bits as two's complement (32768 -> -32768).
std::int16_t Low16(std::int32_t value) {
    // A number too large for the field is therefore not an error: 65537 is kept as 1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

std::string Flag(bool on) { return on ? "1" : "0"; }

// Label fields in line order, starting at its first line (13 or 22).
void ApplyLabelLine(int field, const std::string& line, LabelOptions& label) {
    switch (field) {
        case 0: label.Left = StrToInt(line); break;
        case 1: label.Top = StrToInt(line); break;
        case 2: label.Width = StrToInt(line); break;
        case 3: label.Height = StrToInt(line); break;
        case 4:
            if (!line.empty()) label.FontName = line;
            break;  // empty keeps the face
        case 5: label.FontSize = StrToInt(line); break;
        case 6: label.FontColor = StrToInt(line); break;
        case 7: label.Transparent = FlagLine(line); break;
        case 8: label.Color = StrToInt(line); break;
    }
}

void ApplyLine(int index, const std::string& line, OptionValues& into) {
    // The bounds are tested in rising order, so an upper bound is enough to mark a range. The last
    // branch takes whatever is left, which is 33 for the indices ReadOptionLines passes.
    if (index <= 6) {
        into.HolidayFlags[index] = FlagLine(line) ? 1 : 0;
    } else if (index == 7) {
        into.SlotOffset1 = Low16(StrToInt(line));
    } else if (index == 8) {
        into.SlotOffset2 = Low16(StrToInt(line));
    } else if (index == 9) {
        into.WindowLeft = StrToInt(line);
    } else if (index == 10) {
        into.WindowTop = StrToInt(line);
    } else if (index == 11) {
        into.CalendarX = StrToInt(line);
    } else if (index == 12) {
        into.CalendarY = StrToInt(line);
    } else if (index <= 21) {
        ApplyLabelLine(index - 13, line, into.Label1);
    } else if (index <= 30) {
        ApplyLabelLine(index - 22, line, into.Label2);
    } else if (index == 31) {
        // Unlike an empty font name, an empty line here does replace the path already held.
        into.WallFileName = line;
    } else if (index == 32) {
        into.PanelFileName = line;
    } else {
        into.KeepDays = Low16(StrToInt(line));
    }
}

// Appends nine lines in the order of the cases in ApplyLabelLine; the two must stay in step, or
// every later line shifts.
void AppendLabel(std::vector<std::string>& lines, const LabelOptions& label) {
    lines.push_back(IntToStr(label.Left));
    lines.push_back(IntToStr(label.Top));
    lines.push_back(IntToStr(label.Width));
    lines.push_back(IntToStr(label.Height));
    lines.push_back(label.FontName);
    lines.push_back(IntToStr(label.FontSize));
    lines.push_back(IntToStr(label.FontColor));
    lines.push_back(Flag(label.Transparent));
    lines.push_back(IntToStr(label.Color));
}

}  // namespace

LabelOptions DefaultLabelOptions(int slot) {
    LabelOptions label;
    label.Left = 10;
    // Any slot other than 1 gets the second label's place.
    label.Top = slot == 1 ? 215 : 265;
    label.Width = 220;
    label.Height = 40;
    label.FontName = Sjis("ＭＳ Ｐゴシック");
    label.FontSize = 9;
    label.FontColor = kColorWhite;
    label.Transparent = true;
    label.Color = kColorBlack;
    return label;
}

void ApplyDefaultOptions(OptionValues& values, const std::string& baseDir) {
    values.HolidayFlags = {1, 0, 0, 0, 0, 0, 1};
    values.SlotOffset1 = 0;
    values.SlotOffset2 = 1;
    values.CalendarX = 15;
    values.CalendarY = 20;
    values.Label1 = DefaultLabelOptions(1);
    values.Label2 = DefaultLabelOptions(2);
    values.WallFileName = baseDir + "Wall.jpg";
    values.PanelFileName = baseDir + "Panel.bmp";
    values.KeepDays = 30;
    // The caller may pass values already in use, so the option is switched off explicitly.
    values.NationalHolidays = false;
}

OptionValues DefaultOptionValues(const std::string& baseDir) {
    OptionValues values;
    ApplyDefaultOptions(values, baseDir);
    return values;
}

void ReadOptionLines(const std::vector<std::string>& lines, OptionValues& into) {
    for (int index = 0; index < kOptionLineCount; ++index) {
        // Checked inside the loop, so the lines that exist still take effect: with 10 lines, 0 to
        // 9 are applied and the error carries index 10.
        if (static_cast<std::size_t>(index) >= lines.size()) throw ListIndexError(index);
        ApplyLine(index, lines[static_cast<std::size_t>(index)], into);
    }
    constexpr auto kHolidaysLine = static_cast<std::size_t>(kOptionLineCount);
    // FlagLine would not do here, since it takes an empty line as yes. The size is tested first
    // because this line may be absent, and the assignment is unconditional so that absence clears
    // an option that was on.
    into.NationalHolidays = lines.size() > kHolidaysLine && lines[kHolidaysLine] == "1";
}

std::vector<std::string> WriteOptionLines(const OptionValues& values) {
    std::vector<std::string> lines;
    lines.reserve(kOptionLineCount + 1);
    // Only the value 1 counts as a holiday; a flag of 2 would be written as "0".
    for (std::uint8_t flag : values.HolidayFlags) lines.push_back(Flag(flag == 1));
    lines.push_back(IntToStr(values.SlotOffset1));
    lines.push_back(IntToStr(values.SlotOffset2));
    // An unset position still takes up its line, because leaving it out would shift all the lines
    // after it.
    lines.push_back(IntToStr(values.WindowLeft.value_or(0)));
    lines.push_back(IntToStr(values.WindowTop.value_or(0)));
    lines.push_back(IntToStr(values.CalendarX));
    lines.push_back(IntToStr(values.CalendarY));
    AppendLabel(lines, values.Label1);
    AppendLabel(lines, values.Label2);
    lines.push_back(values.WallFileName);
    lines.push_back(values.PanelFileName);
    lines.push_back(IntToStr(values.KeepDays));
    if (values.NationalHolidays) lines.push_back("1");
    return lines;
}

// The whole file is read before the first value is applied, so a failure to open it leaves into as
// it was.
void ReadOptionFile(const std::string& path, OptionValues& into) { ReadOptionLines(ReadLineFile(path), into); }

void WriteOptionFile(const std::string& path, const OptionValues& values) {
    WriteLineFile(path, WriteOptionLines(values));
}

}  // namespace zv
