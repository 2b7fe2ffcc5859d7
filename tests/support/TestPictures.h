#pragma once
// Pictures for the calendar's files: rasters whose every pixel is known, and
// the wallpaper and panel-sheet files made of them.

#include <cstdint>
#include <string>

#include "platform/images/Raster.h"

namespace zv::test {

// A repeatable pseudo-random pattern from seed: any pixel taken from the
// wrong place shows.
Raster NoiseRaster(std::int32_t width, std::int32_t height, std::uint32_t seed);
Raster SolidRaster(std::int32_t width, std::int32_t height, std::uint32_t rgb);
bool SamePixels(const Raster& a, const Raster& b);
// The first differing pixel as "(x, y): got 0x.., want 0x..", or "" when
// both rasters have the same size and pixels: what a failed comparison
// prints.
std::string FirstDifference(const Raster& got, const Raster& want);

// A Windows bitmap file of 24 bits per pixel: a 40-byte header, bottom-up
// rows.
std::string Bmp24(const Raster& picture);
void WriteBmp(const std::string& path, const Raster& picture);

// A baseline JPEG file of one colour at high quality.
std::string OneColourJpeg(std::int32_t width, std::int32_t height, std::uint32_t rgb);
void WriteJpeg(const std::string& path, std::int32_t width, std::int32_t height, std::uint32_t rgb);

}  // namespace zv::test
