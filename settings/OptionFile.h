#pragma once
// Option.dat: the 34 lines that carry the holiday weekdays, the slot offsets,
// the window and calendar positions, both slot labels' look, the picture
// paths and the retention of past plans from one run of Korvel to the next,
// and a 35th line, "1", only while national holidays are shown.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// One slot label's stored look. Font names are code page 932 bytes; colours
// are the signed 32-bit colour values (system colours are negative).
struct LabelOptions {
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    std::string FontName;
    std::int32_t FontSize = 0;  // typographic points
    std::int32_t FontColor = 0;
    bool Transparent = false;
    std::int32_t Color = 0;  // background

    bool operator==(const LabelOptions&) const = default;
};

struct OptionValues {
    std::array<std::uint8_t, 7> HolidayFlags{};  // Sunday first; 1 = holiday
    std::int16_t SlotOffset1 = 0, SlotOffset2 = 0;
    // Set only when the file held them: without a file the window system
    // places the window.
    std::optional<std::int32_t> WindowLeft, WindowTop;
    std::int32_t CalendarX = 0, CalendarY = 0;
    LabelOptions Label1, Label2;
    std::string WallFileName, PanelFileName;  // file-system bytes
    std::int16_t KeepDays = 0;
    // National holidays drawn as days off.
    bool NationalHolidays = false;

    bool operator==(const OptionValues&) const = default;
};

// One name for reading and writing, so both always address the same file.
inline constexpr const char* kOptionFileName = "Option.dat";
// The lines every file has. The national holidays' line after them is
// written only when it is on, so with it off the file is the one older
// copies of Korvel write and read; they ignore the extra line and drop it
// when they save, which turns the option off and nothing else.
inline constexpr int kOptionLineCount = 34;

// A slot label's built-in look (slot 1 or 2): white text on black,
// transparent, the second label under the first.
LabelOptions DefaultLabelOptions(int slot);

// The built-in values, picture paths under baseDir. The window position is
// left as it is: the defaults do not place the window.
void ApplyDefaultOptions(OptionValues& values, const std::string& baseDir);
OptionValues DefaultOptionValues(const std::string& baseDir);

// Applies lines 0 to 33 to into, one at a time in line order, so a failure
// leaves every value before it applied and the rest untouched:
// ListIndexError(first missing index) when lines run out,
// ConversionError::NotInteger quoting the line when a number line is not one.
// Then line 34 turns national holidays on when it is exactly "1" and off
// otherwise, missing included. Lines past 34 are ignored.
void ReadOptionLines(const std::vector<std::string>& lines, OptionValues& into);

// The 34 lines, and "1" after them when national holidays are on. A window
// position that was never set is written as 0.
std::vector<std::string> WriteOptionLines(const OptionValues& values);

// ReadLineFile then ReadOptionLines (FileOpenError when it cannot be read).
void ReadOptionFile(const std::string& path, OptionValues& into);
// Atomic save of WriteOptionLines (FileCreateError, StreamWriteError).
void WriteOptionFile(const std::string& path, const OptionValues& values);

}  // namespace zv
