#pragma once
// What the headers of a Windows bitmap file say about its pixels, checked
// against the file's length before any pixel is read. Internal to the bitmap
// reader.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zv::bmp {

enum class Encoding { Plain, Rle8, Rle4 };

// One colour channel of a 16- or 32-bit pixel: the value is (pixel & mask)
// >> shift, scaled from 0..max to 0..255 with rounding.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    static Channel FromMask(std::uint32_t mask);
    std::uint8_t Scale(std::uint32_t pixel) const;
};

struct Layout {
    std::int32_t width = 0;
    std::int32_t height = 0;  // rows, always positive
    bool topDown = false;     // first stored row is the top one
    int bitCount = 0;
    Encoding encoding = Encoding::Plain;
    // Colours for pixel indices, 0xFFRRGGBB; an index the file's palette
    // does not reach is black.
    std::array<std::uint32_t, 256> palette{};
    std::array<Channel, 3> channels{};  // red, green, blue of 16- and 32-bit pixels
    std::size_t pixelOffset = 0;        // where the pixel data begins
    std::size_t stride = 0;             // bytes per stored row (uncompressed only)
};

// Throws InvalidBitmapError unless the headers hold together and the file is
// long enough for the pixels they describe, then PictureTooLargeError when
// the picture is over the pixel budget.
Layout ParseLayout(std::string_view file);

}  // namespace zv::bmp
