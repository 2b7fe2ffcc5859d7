#pragma once
// What a schedule slot label shows and how it looks, kept apart from the
// widget so the calendar state can be driven and tested without a window.

#include <cstdint>
#include <string>

#include "platform/texts/StoredColors.h"
#include "settings/OptionFile.h"

namespace zv {

// A slot label's font as the settings dialog shows it, hands it to the font
// chooser and takes it back: the stored face (code page 932 bytes), points
// and colour, and the style the settings file does not keep.
struct SlotFont {
    std::string FontName;
    std::int32_t FontSize = 0;  // points
    std::int32_t FontColor = 0;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;

    bool operator==(const SlotFont&) const = default;
};

// The stored look (LabelOptions: bounds, font face, points, colours,
// transparency) plus what is not stored: the style, the hint and the text.
struct SlotLabelState : LabelOptions {
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    std::string Hint;     // code page 932
    std::string Caption;  // code page 932

    SlotFont Font() const;
    void SetFont(const SlotFont& font);
};

// A slot label as the window is designed, before the settings reach it.
SlotLabelState DesignSlotLabel(int slot);

}  // namespace zv
