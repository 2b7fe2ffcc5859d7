#pragma once
// The colour values the settings file stores: a signed 32-bit number holding
// either an RGB colour (red in bits 0-7, green 8-15, blue 16-23) or, with the
// top bit set, a Windows system colour whose index is the low byte
// (0x8000000F, stored as -2147483633, is the button face). The model keeps
// them as numbers; only a window turns one into a colour (Colors.h).

#include <cstdint>

namespace zv {

inline constexpr std::int32_t kColorBlack = 0x000000;
inline constexpr std::int32_t kColorWhite = 0xFFFFFF;
inline constexpr std::int32_t kColorWindowText = static_cast<std::int32_t>(0x80000008u);
inline constexpr std::int32_t kColorBtnFace = static_cast<std::int32_t>(0x8000000Fu);

}  // namespace zv
