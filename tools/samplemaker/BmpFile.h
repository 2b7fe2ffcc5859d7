#pragma once
// Writes pictures as 24-bit Windows bitmap files byte by byte, so the panel
// sheet has exactly the layout the calendar's own bitmap reader expects,
// whatever Qt's writer happens to prefer.

#include <QImage>

#include <string>

namespace zv {

// A 14-byte file header, a 40-byte info header, then the rows bottom-up, each
// as blue, green, red bytes padded with zeros to a multiple of 4 bytes.
// Alpha is dropped. An empty picture gives an empty string.
std::string EncodeBmp24(const QImage& picture);

}  // namespace zv
