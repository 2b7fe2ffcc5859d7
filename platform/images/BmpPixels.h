#pragma once
// Pixel decoding of a Windows bitmap file whose headers ParseLayout has
// checked. Internal to the bitmap reader.

#include <string_view>

#include "platform/images/BmpLayout.h"
#include "platform/images/Raster.h"

namespace zv::bmp {

// Rows stored one after another, each padded to four bytes.
void DecodePlainRows(std::string_view file, const Layout& layout, Raster& out);
// Run-length encoded rows (RLE8, RLE4); pixels the data skips stay black.
// Throws InvalidBitmapError when the data ends before the picture does.
void DecodeRle(std::string_view file, const Layout& layout, Raster& out);

}  // namespace zv::bmp
