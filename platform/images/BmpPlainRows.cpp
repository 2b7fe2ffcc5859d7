/*
 * Turns the uncompressed rows of a bitmap into 0xFFRRGGBB pixels. DecodePlainRows picks a row
 * decoder from the bit count once, or for 16 bits fills a colour table instead, then converts row
 * by row into the raster. It relies on a layout already checked against the file's length and on a
 * raster of the layout's size.
 */
#include <vector>

#include "platform/images/BmpPixels.h"

namespace zv::bmp {
namespace {

using RowDecoder = void (*)(const unsigned char* src, const Layout& layout, std::uint32_t* dst);

void IndexedRow(const unsigned char* src, const Layout& layout, std::uint32_t* dst) {
    const int bits = layout.bitCount;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (std::int32_t x = 0; x < layout.width; ++x) {
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 gives shift 4 and x = 1
        // gives shift 0.
        const int shift = 8 - bits * (x % perByte + 1);
        dst[x] = layout.palette[(src[x / perByte] >> shift) & mask];
    }
}

void Indexed8Row(const unsigned char* src, const Layout& layout, std::uint32_t* dst) {
    for (std::int32_t x = 0; x < layout.width; ++x) dst[x] = layout.palette[src[x]];
}

void Rgb24Row(const unsigned char* src, const Layout& layout, std::uint32_t* dst) {
    for (std::int32_t x = 0; x < layout.width; ++x, src += 3)
        dst[x] = 0xFF000000u | std::uint32_t{src[2]} << 16 | std::uint32_t{src[1]} << 8 | src[0];
}

std::uint32_t Load32(const unsigned char* p) {
    // The top byte is widened before its shift, since 128 or more shifted by 24 would not fit a
    // signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
}

std::uint32_t MaskedColour(std::uint32_t pixel, const Layout& layout) {
    return 0xFF000000u | std::uint32_t{layout.channels[0].Scale(pixel)} << 16 |
           std::uint32_t{layout.channels[1].Scale(pixel)} << 8 | layout.channels[2].Scale(pixel);
}

void Masked32Row(const unsigned char* src, const Layout& layout, std::uint32_t* dst) {
    for (std::int32_t x = 0; x < layout.width; ++x, src += 4) dst[x] = MaskedColour(Load32(src), layout);
}

// Eight bits per channel needs no scaling: the common 32-bit layouts.
void Byte32Row(const unsigned char* src, const Layout& layout, std::uint32_t* dst) {
    const int r = layout.channels[0].shift, g = layout.channels[1].shift, b = layout.channels[2].shift;
    for (std::int32_t x = 0; x < layout.width; ++x, src += 4) {
        const std::uint32_t p = Load32(src);
        dst[x] = 0xFF000000u | (p >> r & 0xFF) << 16 | (p >> g & 0xFF) << 8 | (p >> b & 0xFF);
    }
}

// With a maximum of 255 scaling changes nothing, so Byte32Row gives the same colours as
// Masked32Row; one channel of another width rules it out.
bool AllChannelsAreBytes(const Layout& layout) {
    for (const auto& c : layout.channels)
        if (c.max != 255) return false;
    return true;
}

}  // namespace

void DecodePlainRows(std::string_view file, const Layout& layout, Raster& out) {
    const auto* data = reinterpret_cast<const unsigned char*>(file.data()) + layout.pixelOffset;
    // Every 16-bit value's colour at once: cheaper than scaling each pixel.
    std::vector<std::uint32_t> colours16;
    RowDecoder decode = IndexedRow;
    switch (layout.bitCount) {
    case 8: decode = Indexed8Row; break;
    case 16:
        colours16.resize(65536);
        for (std::uint32_t v = 0; v < 65536; ++v) colours16[v] = MaskedColour(v, layout);
        break;
    case 24: decode = Rgb24Row; break;
    case 32: decode = AllChannelsAreBytes(layout) ? Byte32Row : Masked32Row; break;
    default: break;
    }
    for (std::int32_t r = 0; r < layout.height; ++r) {
        const unsigned char* src = data + static_cast<std::size_t>(r) * layout.stride;
        // Bottom-up files store the lowest row first: with height 3, stored row 0 lands in raster
        // row 2.
        std::uint32_t* dst = out.Row(layout.topDown ? r : layout.height - 1 - r);
        if (layout.bitCount != 16) {
            decode(src, layout, dst);
            continue;
        }
        // The low byte comes first: bytes 0x34 0x12 look up entry 0x1234.
        for (std::int32_t x = 0; x < layout.width; ++x) dst[x] = colours16[src[2 * x] | src[2 * x + 1] << 8];
    }
}

}  // namespace zv::bmp
