#pragma once
// What a schedule slot label shows and how it looks, kept apart from the
// widget so the calendar state can be driven and tested without a window.

#include <cstdint>
#include <string>

#include "settings/OptionFile.h"

namespace zv {

// The platform's system colours as stored colour values (top bit set).
inline constexpr std::int32_t kColorWindowText = static_cast<std::int32_t>(0x80000008u);
inline constexpr std::int32_t kColorBtnFace = static_cast<std::int32_t>(0x8000000Fu);

// The stored look (LabelOptions: bounds, font face, points, colours,
// transparency) plus what is not stored: the style, the hint and the text.
struct SlotLabelState : LabelOptions {
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    std::string Hint;     // code page 932
    std::string Caption;  // code page 932
};

// A slot label as the window is designed, before the settings reach it.
SlotLabelState DesignSlotLabel(int slot);

}  // namespace zv
