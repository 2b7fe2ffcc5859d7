#pragma once
// JPEG decoding with libjpeg at full scale, block smoothing and the accurate
// integer inverse DCT; greyscale files go through the library's colour
// quantizer (at most 236 colours).
//
// A file the library only warns about (corrupt data, cut short) gives the
// picture as far as it decodes. CMYK files are shown as the library's own
// tools show them (each ink times black).
//
// Refused before anything of the picture's size is allocated: a frame of
// more than 2^24 pixels and 1024 per byte of the file (a lying header), with
// the library's "image too big" code; then a picture over the pixel budget
// (PixelBudget.h). A file of more than 100 scans is refused when its 101st
// scan begins, with the library's code for a scan where the picture should
// have ended.

#include <string>
#include <string_view>

#include "platform/images/Raster.h"

namespace zv {

// Throws JpegError with the library's message code, or PictureTooLargeError.
Raster DecodeJpeg(std::string_view bytes);
// Throws FileOpenError(path) when the file cannot be read, then as DecodeJpeg.
Raster ReadJpegFile(const std::string& path);

}  // namespace zv
