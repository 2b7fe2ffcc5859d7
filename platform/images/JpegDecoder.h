#pragma once
// JPEG decoding with libjpeg at full scale, block smoothing and the accurate
// integer inverse DCT; greyscale files go through the library's colour
// quantizer (at most 236 colours).
//
// A file the library only warns about (corrupt data, cut short) gives the
// picture as far as it decodes. CMYK files are shown as the library's own
// tools show them (each ink times black). A frame of more than 2^28 pixels,
// or of more than 2^24 pixels and 1024 per byte of the file, is refused with
// the library's "image too big" code before anything is allocated.

#include <string>
#include <string_view>

#include "platform/images/Raster.h"

namespace zv {

// Throws JpegError with the library's message code.
Raster DecodeJpeg(std::string_view bytes);
// Throws FileOpenError(path) when the file cannot be read, then as DecodeJpeg.
Raster ReadJpegFile(const std::string& path);

}  // namespace zv
