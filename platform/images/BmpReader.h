#pragma once
// Windows bitmap files: Windows headers (40, 52, 56, 108, 124 bytes) and OS/2
// version 1 headers (12 bytes); 1 to 32 bits per pixel; RLE4, RLE8, bit
// fields; bottom-up and top-down rows.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/images/Raster.h"

namespace zv {

// Throws InvalidBitmapError for anything that is not a readable bitmap.
Raster DecodeBmp(std::string_view bytes);
// Throws FileOpenError(path) when the file cannot be read, then as DecodeBmp.
Raster ReadBmpFile(const std::string& path);

}  // namespace zv
