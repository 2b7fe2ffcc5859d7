/*
 * Lays a bitmap recipe out as bytes in file order: file header, info header, colour masks,
 * palette, optional gap and pixels. The pixel offset is worked out first, since it is written
 * ahead of the parts it depends on. An overridden header size or colour count changes just the
 * number written, not the bytes that follow. The run-length helper returns a recipe, so a caller
 * can still alter it before building.
 */
#include "tests/support/BmpBuilder.h"

#include <algorithm>

namespace zv::test {
namespace {

class Bytes {
public:
    void U8(std::uint32_t v) { out.push_back(static_cast<char>(v & 0xFF)); }
    void U16(std::uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void Zeros(std::size_t n) { out.append(n, '\0'); }
    std::string out;
};

std::uint32_t SizeOf(BmpHeader h) {
    switch (h) {
        case BmpHeader::Core12: return 12;
        case BmpHeader::Os2V2Short16: return 16;
        case BmpHeader::Info40: return 40;
        case BmpHeader::V2Info52: return 52;
        case BmpHeader::V3Info56: return 56;
        case BmpHeader::Os2V2Full64: return 64;
        case BmpHeader::V4Info108: return 108;
        case BmpHeader::V5Info124: return 124;
    }
    return 0;
}

}  // namespace

std::string BuildBmp(const BmpRecipe& recipe) {
    const std::uint32_t kindSize = SizeOf(recipe.header);
    const bool core = recipe.header == BmpHeader::Core12;
    // The 64-byte header is excepted because it has no mask fields; its masks follow it, as with
    // the 40-byte one.
    const bool masksInside = kindSize >= 52 && kindSize != 64;
    const std::size_t entry = core ? 3 : 4;
    const std::size_t masksAfter = masksInside ? 0 : recipe.masks.size() * 4;
    // The 14 bytes are the two-letter signature and three 32-bit fields. A 40-byte header with
    // three masks and no palette gives 14 + 40 + 12 = 66.
    const std::uint32_t offset = recipe.pixelOffset.value_or(
        static_cast<std::uint32_t>(14 + kindSize + masksAfter + recipe.palette.size() * entry));

    Bytes b;
    b.out = recipe.signature;
    b.U32(0);  // file size: readers ignore it, so it is left 0 here
    b.U32(0);
    b.U32(offset);
    b.U32(recipe.headerSize.value_or(kindSize));
    if (core) {
        b.U16(static_cast<std::uint32_t>(recipe.width));
        b.U16(static_cast<std::uint32_t>(recipe.height));
        b.U16(recipe.planes);
        b.U16(recipe.bitCount);
    } else {
        b.U32(static_cast<std::uint32_t>(recipe.width));
        b.U32(static_cast<std::uint32_t>(recipe.height));
        b.U16(recipe.planes);
        b.U16(recipe.bitCount);
    }
    // The shorter headers end with the bit count: 4 + 2 * 4 + 2 + 2 = 16 bytes, or 12 with 16-bit
    // sizes.
    if (kindSize >= 40) {
        b.U32(recipe.compression);
        b.U32(static_cast<std::uint32_t>(recipe.pixels.size()));
        b.U32(2835);
        b.U32(2835);
        b.U32(recipe.colorsUsed.value_or(static_cast<std::uint32_t>(recipe.palette.size())));
        b.U32(0);
        // Forty bytes are out by now, so a 52-byte header has room for three masks and drops
        // further ones; unused room becomes zeros.
        std::size_t written = 40;
        if (masksInside)
            for (std::size_t i = 0; i < recipe.masks.size() && written < kindSize; ++i, written += 4)
                b.U32(recipe.masks[i]);
        b.Zeros(kindSize - written);
        if (!masksInside)
            for (auto m : recipe.masks) b.U32(m);
    }
    for (auto c : recipe.palette) {
        b.U8(c);
        b.U8(c >> 8);
        b.U8(c >> 16);
        if (!core) b.U8(0);
    }
    // An offset that falls before the end of the palette cuts nothing: the pixels still follow the
    // palette.
    if (recipe.fillUpToOffset && b.out.size() < offset) b.Zeros(offset - b.out.size());
    b.out.append(recipe.pixels.begin(), recipe.pixels.end());
    return b.out;
}

BmpRecipe OneColourRle8(std::int32_t width, std::int32_t height, std::uint32_t rgb) {
    BmpRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.bitCount = 8;
    recipe.compression = 1;
    recipe.palette = {rgb};
    for (std::int32_t y = 0; y < height; ++y) {
        // A row of 600 pixels becomes runs of 255, 255 and 90, because a run's length is one byte.
        for (std::int32_t left = width; left > 0; left -= 255) {
            recipe.pixels.push_back(static_cast<std::uint8_t>(std::min<std::int32_t>(left, 255)));
            recipe.pixels.push_back(0);
        }
        recipe.pixels.insert(recipe.pixels.end(), {0, 0});
    }
    recipe.pixels.insert(recipe.pixels.end(), {0, 1});
    return recipe;
}

}  // namespace zv::test
