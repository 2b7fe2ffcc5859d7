#pragma once
// The stored colour values (StoredColors.h) as Qt colours. System colours are
// taken from the application palette, so they follow the desktop's theme.

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <optional>

#include "platform/texts/StoredColors.h"

namespace zv {

// The palette colour a Windows system colour index stands for; nullopt for an
// index Windows does not define (such a colour shows black, as on Windows).
std::optional<QColor> SystemColor(int index, const QPalette& palette);

QColor ColorFromStored(std::int32_t value, const QPalette& palette);
// With the application palette (needs the application object).
QColor ColorFromStored(std::int32_t value);

// An RGB colour as stored (alpha dropped).
std::int32_t StoredFromColor(const QColor& color);

}  // namespace zv
