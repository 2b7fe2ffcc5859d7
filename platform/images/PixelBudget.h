#pragma once
// The largest picture the program takes from a file: one budget for every
// reader and for every raster sized after a picture. It is meant to match a
// desktop: an 8K wallpaper (7680 x 4320) fits with room to spare, and
// nothing of more pixels than 8192 x 8192 does. Korvel holds three rasters
// of the wallpaper's size (the picture, the work bitmap and the window's
// copy), so the budget keeps them within 768 MiB.
//
// Readers check a picture against the budget once its size is known and
// before anything of its size is allocated.

#include <cstdint>

#include "platform/texts/Errors.h"

namespace zv {

inline constexpr std::int64_t kLargestSquareSide = 8192;
inline constexpr std::int64_t kMaxPicturePixels = kLargestSquareSide * kLargestSquareSide;

// Width and height as a file gives them (32-bit values); a size below 1
// fits, as it makes no pixels.
constexpr bool FitsPixelBudget(std::int64_t width, std::int64_t height) {
    return width <= 0 || height <= 0 || width * height <= kMaxPicturePixels;
}

// The error a picture of this size gets, naming the budget.
PictureTooLargeError OverBudgetError(std::int64_t width, std::int64_t height);

// Throws OverBudgetError(width, height) unless the picture fits.
void CheckPixelBudget(std::int64_t width, std::int64_t height);

}  // namespace zv
