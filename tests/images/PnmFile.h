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

}  // namespace zv::test
