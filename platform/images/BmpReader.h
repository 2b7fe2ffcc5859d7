#pragma once
// Windows bitmap files: Windows headers (40, 52, 56, 108, 124 bytes) and OS/2
// version 1 headers (12 bytes); 1 to 32 bits per pixel; RLE4, RLE8, bit
// fields; bottom-up and top-down rows.
//
// Also read: OS/2 version 2 headers (16 and 64 bytes) without their own
// compressions, 2 bits per pixel, bit fields with an alpha mask (the alpha is
// ignored, as on an opaque screen). Pixels that run-length data skips, and
// palette indices past the file's palette, are black. Channels of bit-field
// pixels are scaled as round(v * 255 / max).
//
// Refused as invalid: anything whose headers do not hold together, a file cut
// short before the last pixel it describes (only the last row's padding may
// be missing), and run-length pictures far larger than their data (more than
// 2^24 pixels and 256 per byte of data). Refused as too large, before any
// pixel is allocated: a picture over the pixel budget (PixelBudget.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/images/Raster.h"

namespace zv {

// Throws InvalidBitmapError for anything that is not a readable bitmap,
// PictureTooLargeError for one over the pixel budget.
Raster DecodeBmp(std::string_view bytes);
// Throws FileOpenError(path) when the file cannot be read, then as DecodeBmp.
Raster ReadBmpFile(const std::string& path);

}  // namespace zv
