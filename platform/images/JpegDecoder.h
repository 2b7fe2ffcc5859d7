#pragma once
// JPEG decoding with libjpeg at full scale, block smoothing and the accurate
// integer inverse DCT; greyscale files go through the library's colour
// quantizer (at most 236 colours).

#include <string>
#include <string_view>

#include "platform/images/Raster.h"

namespace zv {

// Throws JpegError with the library's message code.
Raster DecodeJpeg(std::string_view bytes);
// Throws FileOpenError(path) when the file cannot be read, then as DecodeJpeg.
Raster ReadJpegFile(const std::string& path);

}  // namespace zv
