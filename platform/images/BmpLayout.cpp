#include "platform/images/BmpLayout.h"

#include <algorithm>
#include <bit>

#include "platform/images/PixelBudget.h"
#include "platform/texts/Errors.h"

namespace zv::bmp {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
// Run-length data can legitimately skip whole areas, so the pixels it may
// describe get a floor that keeps ordinary sizes readable and grow with the
// data beyond; uncompressed pixels must all be in the file.
constexpr std::int64_t kRleFreePixels = std::int64_t{1} << 24;
constexpr std::int64_t kRlePixelsPerByte = 256;

enum class HeaderKind { Os2V1, Os2V2, Windows };

// Little-endian fields at fixed positions, each read only after checking it
// lies inside the file.
class Fields {
public:
    explicit Fields(std::string_view file) : file_(file) {}
    std::uint16_t U16(std::size_t at) const {
        Need(at, 2);
        return static_cast<std::uint16_t>(Byte(at) | Byte(at + 1) << 8);
    }
    std::uint32_t U32(std::size_t at) const {
        Need(at, 4);
        return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 | std::uint32_t{Byte(at + 3)} << 24;
    }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(file_[at]); }
    void Need(std::size_t at, std::size_t count) const {
        if (at > file_.size() || count > file_.size() - at) throw InvalidBitmapError();
    }

private:
    std::string_view file_;
};

HeaderKind KindOfHeader(std::uint32_t size) {
    switch (size) {
        case 12: return HeaderKind::Os2V1;
        case 16:
        case 64: return HeaderKind::Os2V2;
        case 40:
        case 52:
        case 56:
        case 108:
        case 124: return HeaderKind::Windows;
        default: throw InvalidBitmapError();
    }
}

bool IsAllowedBitCount(int bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The three colour masks: from the header, from the bytes after it, or the
// defaults of the bit count. Returns how many mask bytes follow the header.
std::size_t ReadMasks(const Fields& f, HeaderKind kind, std::uint32_t headerSize, std::uint32_t compression,
                      int bitCount, Layout& out) {
    constexpr std::uint32_t kBitFields = 3, kAlphaBitFields = 6;
    std::array<std::uint32_t, 3> masks{};
    std::size_t after = 0;
    const bool fields = kind == HeaderKind::Windows && (compression == kBitFields || compression == kAlphaBitFields);
    if (fields) {
        if (bitCount != 16 && bitCount != 32) throw InvalidBitmapError();
        std::size_t at = kFileHeaderSize + 40;
        if (headerSize == 40) after = compression == kAlphaBitFields ? 16 : 12;
        for (auto& m : masks) {
            m = f.U32(at);
            at += 4;
        }
        const std::uint64_t limit = std::uint64_t{1} << bitCount;
        for (auto m : masks)
            if (m >= limit) throw InvalidBitmapError();
    } else if (bitCount == 16) {
        masks = {0x7C00u, 0x03E0u, 0x001Fu};
    } else if (bitCount == 32) {
        masks = {0xFF0000u, 0x00FF00u, 0x0000FFu};
    }
    for (std::size_t i = 0; i < 3; ++i) out.channels[i] = Channel::FromMask(masks[i]);
    return after;
}

Encoding EncodingOf(HeaderKind kind, std::uint32_t compression, int bitCount, bool topDown) {
    switch (compression) {
        case 0: return Encoding::Plain;
        case 1:
            if (bitCount != 8 || topDown) throw InvalidBitmapError();
            return Encoding::Rle8;
        case 2:
            if (bitCount != 4 || topDown) throw InvalidBitmapError();
            return Encoding::Rle4;
        case 3:
        case 6:
            // Bit fields in Windows headers; OS/2 uses 3 for Huffman coding,
            // which is not read.
            if (kind != HeaderKind::Windows) throw InvalidBitmapError();
            return Encoding::Plain;
        default: throw InvalidBitmapError();  // JPEG, PNG, RLE24 and unknown kinds
    }
}

void ReadPalette(const Fields& f, std::size_t start, std::size_t room, std::size_t entrySize, std::uint32_t declared,
                 int bitCount, Layout& out) {
    const std::size_t fits = room / entrySize;
    // A stated colour count must fit before the pixels; without one, the
    // palette is as long as the bit depth allows or as the room there is.
    if (declared > fits) throw InvalidBitmapError();
    std::size_t count = declared != 0 ? declared : fits;
    if (bitCount <= 8)
        count = std::min(count, std::size_t{1} << bitCount);
    else
        count = 0;
    out.palette.fill(0xFF000000u);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = start + i * entrySize;
        out.palette[i] = 0xFF000000u | f.Byte(at + 2) << 16 | f.Byte(at + 1) << 8 | f.Byte(at);
    }
}

// A header that describes more than its file holds is broken; a file that
// holds its picture may still hold one over the pixel budget. Width and
// height are positive 32-bit values here.
void CheckPixelData(std::size_t fileSize, Layout& out) {
    const auto available = static_cast<std::int64_t>(fileSize - out.pixelOffset);
    if (out.encoding != Encoding::Plain) {
        const std::int64_t pixels = std::int64_t{out.width} * out.height;
        if (pixels > std::max(kRleFreePixels, available * kRlePixelsPerByte)) throw InvalidBitmapError();
    } else {
        const std::int64_t rowBits = std::int64_t{out.width} * out.bitCount;
        const std::int64_t stride = (rowBits + 31) / 32 * 4;
        const std::int64_t lastRow = (rowBits + 7) / 8;
        // The last row's padding may be missing; its pixels may not. Divided,
        // not multiplied: stride times height may pass 2^63.
        if (lastRow > available || out.height - 1 > (available - lastRow) / stride) throw InvalidBitmapError();
        out.stride = static_cast<std::size_t>(stride);
    }
    CheckPixelBudget(out.width, out.height);
}

}  // namespace

Channel Channel::FromMask(std::uint32_t mask) {
    Channel c;
    c.mask = mask;
    if (mask == 0) return c;
    c.shift = std::countr_zero(mask);
    c.max = mask >> c.shift;
    return c;
}

std::uint8_t Channel::Scale(std::uint32_t pixel) const {
    if (max == 0) return 0;
    const std::uint32_t v = (pixel & mask) >> shift;
    if (max == 255) return static_cast<std::uint8_t>(v);
    return static_cast<std::uint8_t>((std::uint64_t{v} * 510 + max) / (std::uint64_t{max} * 2));
}

Layout ParseLayout(std::string_view file) {
    const Fields f(file);
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') throw InvalidBitmapError();
    const std::uint32_t pixelOffset = f.U32(10);
    const std::uint32_t headerSize = f.U32(14);
    const HeaderKind kind = KindOfHeader(headerSize);
    f.Need(kFileHeaderSize, headerSize);

    Layout out;
    std::int64_t width = 0, height = 0;
    int planes = 0;
    std::uint32_t compression = 0, colorsUsed = 0;
    if (kind == HeaderKind::Os2V1) {
        width = f.U16(18);
        height = f.U16(20);
        planes = f.U16(22);
        out.bitCount = f.U16(24);
    } else {
        width = f.I32(18);
        height = f.I32(22);
        planes = f.U16(26);
        out.bitCount = f.U16(28);
        if (headerSize >= 40) {
            compression = f.U32(30);
            colorsUsed = f.U32(46);
        }
    }
    if (planes != 1 || !IsAllowedBitCount(out.bitCount)) throw InvalidBitmapError();
    if (width <= 0 || height == 0) throw InvalidBitmapError();
    out.topDown = height < 0;
    height = out.topDown ? -height : height;
    if (height > INT32_MAX) throw InvalidBitmapError();
    out.width = static_cast<std::int32_t>(width);
    out.height = static_cast<std::int32_t>(height);
    out.encoding = EncodingOf(kind, compression, out.bitCount, out.topDown);

    const std::size_t masksAfter = ReadMasks(f, kind, headerSize, compression, out.bitCount, out);
    const std::size_t paletteStart = kFileHeaderSize + headerSize + masksAfter;
    if (pixelOffset < paletteStart || pixelOffset > file.size()) throw InvalidBitmapError();
    out.pixelOffset = pixelOffset;
    const std::size_t entrySize = kind == HeaderKind::Os2V1 ? 3 : 4;
    ReadPalette(f, paletteStart, pixelOffset - paletteStart, entrySize, colorsUsed, out.bitCount, out);
    CheckPixelData(file.size(), out);
    return out;
}

}  // namespace zv::bmp
