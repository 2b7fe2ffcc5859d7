#pragma once
// Writes small Windows bitmap files byte by byte, so that each header kind,
// depth and compression, and each kind of lying header, can be a table row.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv::test {

enum class BmpHeader { Core12, Os2V2Short16, Info40, V2Info52, V3Info56, Os2V2Full64, V4Info108, V5Info124 };

struct BmpRecipe {
    BmpHeader header = BmpHeader::Info40;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: top-down rows
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks;    // inside the header from 52 bytes on, else after it
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    std::vector<std::uint8_t> pixels;    // exactly as stored
    // Overrides for lying headers.
    std::optional<std::uint32_t> colorsUsed;   // default: palette size
    std::optional<std::uint32_t> pixelOffset;  // default: right after the palette
    bool fillUpToOffset = true;                // zeros between the palette and the offset
    std::optional<std::uint32_t> headerSize;   // default: the header kind's size
    std::uint16_t planes = 1;
    std::string signature = "BM";
};

std::string BuildBmp(const BmpRecipe& recipe);

// An RLE8 bitmap of one colour, coded as a paint program codes it: each row
// as runs of at most 255 pixels and an end of line, then the end of the
// bitmap. About 132 bytes a row for 16384 pixels.
BmpRecipe OneColourRle8(std::int32_t width, std::int32_t height, std::uint32_t rgb);

}  // namespace zv::test
