#pragma once
// The stored colour values: a signed 32-bit number holding either an RGB
// colour (red in bits 0-7, green 8-15, blue 16-23) or, with the top bit set, a
// Windows system colour whose index is the low byte (0x8000000F, stored as
// -2147483633, is the button face). System colours are taken from the
// application palette, so they follow the desktop's theme.

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <optional>

namespace zv {

// The palette colour a Windows system colour index stands for; nullopt for an
// index Windows does not define (such a colour shows black, as on Windows).
std::optional<QColor> SystemColor(int index, const QPalette& palette);

QColor ColorFromStored(std::int32_t value, const QPalette& palette);
// With the application palette (needs the application object).
QColor ColorFromStored(std::int32_t value);

// An RGB colour as stored (alpha dropped).
std::int32_t StoredFromColor(const QColor& color);

inline constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(0x8000000F);
inline constexpr std::int32_t kWindowText = static_cast<std::int32_t>(0x80000008);

}  // namespace zv
