/*
 * Decodes a bitmap from memory or from a path: the headers are parsed first, so a refused file
 * throws before the raster is made, then the encoding picks the pixel decoder.
 */
#include "platform/images/BmpReader.h"

#include "platform/images/BmpLayout.h"
#include "platform/images/BmpPixels.h"
#include "platform/texts/Files.h"

namespace zv {

Raster DecodeBmp(std::string_view bytes) {
    const bmp::Layout layout = bmp::ParseLayout(bytes);
    Raster out(layout.width, layout.height);
    if (layout.encoding == bmp::Encoding::Plain)
        bmp::DecodePlainRows(bytes, layout, out);
    else
        bmp::DecodeRle(bytes, layout, out);
    return out;
}

Raster ReadBmpFile(const std::string& path) { return DecodeBmp(ReadWholeFile(path)); }

}  // namespace zv
