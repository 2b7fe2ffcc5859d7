#pragma once
// Reference pictures of the outside corpus are portable anymaps (P2, P3,
// P5, P6); they are read here without any picture library.

#include <optional>
#include <string>

#include "platform/images/Raster.h"

namespace zv::test {

// Samples are scaled to 0..255 when the file's maximum is not 255. Empty
// when the file is missing or not an anymap this reader knows.
std::optional<Raster> ReadPnm(const std::string& path);

// The first differing pixel as "(x, y): got 0x.., want 0x..", or "" when
// both rasters have the same size and pixels.
std::string FirstDifference(const Raster& got, const Raster& want);

}  // namespace zv::test
