#include "platform/images/BmpPixels.h"
#include "platform/texts/Errors.h"

namespace zv::bmp {
namespace {

using RowDecoder = void (*)(const unsigned char* src, const Layout& layout, std::uint32_t* dst);

void IndexedRow(const unsigned char* src, const Layout& layout, std::uint32_t* dst) {
    const int bits = layout.bitCount;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (std::int32_t x = 0; x < layout.width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        dst[x] = layout.palette[(src[x / perByte] >> shift) & mask];
    }
}

void Rgb24Row(const unsigned char* src, const Layout& layout, std::uint32_t* dst) {
    for (std::int32_t x = 0; x < layout.width; ++x, src += 3)
        dst[x] = 0xFF000000u | std::uint32_t{src[2]} << 16 | std::uint32_t{src[1]} << 8 | src[0];
}

std::uint32_t MaskedColour(std::uint32_t pixel, const Layout& layout) {
    return 0xFF000000u | std::uint32_t{layout.channels[0].Scale(pixel)} << 16 |
           std::uint32_t{layout.channels[1].Scale(pixel)} << 8 | layout.channels[2].Scale(pixel);
}

// 16 and 32 bits: each pixel a little-endian value whose channels the masks pick.
void MaskedRow(const unsigned char* src, const Layout& layout, std::uint32_t* dst) {
    const int bytes = layout.bitCount / 8;
    for (std::int32_t x = 0; x < layout.width; ++x, src += bytes) {
        std::uint32_t pixel = 0;
        for (int i = bytes; i-- > 0;) pixel = pixel << 8 | src[i];
        dst[x] = MaskedColour(pixel, layout);
    }
}

}  // namespace

void DecodePlainRows(std::string_view file, const Layout& layout, Raster& out) {
    const auto* data = reinterpret_cast<const unsigned char*>(file.data()) + layout.pixelOffset;
    RowDecoder decode = IndexedRow;
    if (layout.bitCount == 24) decode = Rgb24Row;
    if (layout.bitCount == 16 || layout.bitCount == 32) decode = MaskedRow;
    for (std::int32_t r = 0; r < layout.height; ++r) {
        const unsigned char* src = data + static_cast<std::size_t>(r) * layout.stride;
        decode(src, layout, out.Row(layout.topDown ? r : layout.height - 1 - r));
    }
}

// ---- run-length encoded rows ----

namespace {

// Walks the run-length codes with a cursor that may leave the picture: runs
// and deltas past the right or top edge are cut off there, never wrapped.
class RleWriter {
public:
    RleWriter(const Layout& layout, Raster& out) : layout_(layout), out_(out) {}

    bool Done() const { return row_ >= layout_.height; }
    void EndOfLine() {
        x_ = 0;
        ++row_;
    }
    void Move(int dx, int dy) {
        x_ += dx;
        row_ += dy;
    }
    void Put(unsigned index) {
        if (x_ < layout_.width && row_ < layout_.height)
            out_.Row(static_cast<std::int32_t>(layout_.height - 1 - row_))[x_] = layout_.palette[index & 0xFF];
        ++x_;
    }

private:
    const Layout& layout_;
    Raster& out_;
    std::int64_t x_ = 0, row_ = 0;  // row counted from the bottom
};

class RleInput {
public:
    RleInput(std::string_view file, std::size_t start)
        : data_(reinterpret_cast<const unsigned char*>(file.data())), pos_(start), end_(file.size()) {}
    // The data ending in the middle of the picture is a cut-short file.
    unsigned Next() {
        if (pos_ >= end_) throw InvalidBitmapError();
        return data_[pos_++];
    }
    // Absolute runs are padded to an even length; the pad byte of the last
    // run may be missing at the very end of the file.
    void SkipPad(std::size_t runBytes) {
        if (runBytes % 2 != 0 && pos_ < end_) ++pos_;
    }

private:
    const unsigned char* data_;
    std::size_t pos_, end_;
};

void PutRun(RleWriter& w, bool fourBit, unsigned count, unsigned value) {
    for (unsigned i = 0; i < count; ++i) w.Put(fourBit ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
}

void PutAbsolute(RleInput& in, RleWriter& w, bool fourBit, unsigned count) {
    const std::size_t bytes = fourBit ? (count + 1) / 2 : count;
    for (std::size_t b = 0; b < bytes; ++b) {
        const unsigned value = in.Next();
        if (!fourBit) {
            w.Put(value);
        } else {
            w.Put(value >> 4);
            if (2 * b + 1 < count) w.Put(value & 0x0F);
        }
    }
    in.SkipPad(bytes);
}

}  // namespace

void DecodeRle(std::string_view file, const Layout& layout, Raster& out) {
    const bool fourBit = layout.encoding == Encoding::Rle4;
    RleInput in(file, layout.pixelOffset);
    RleWriter w(layout, out);
    while (!w.Done()) {
        const unsigned first = in.Next();
        const unsigned second = in.Next();
        if (first > 0) {
            PutRun(w, fourBit, first, second);
            continue;
        }
        switch (second) {
            case 0: w.EndOfLine(); break;
            case 1: return;  // end of bitmap
            case 2: {
                const unsigned dx = in.Next();
                const unsigned dy = in.Next();
                w.Move(static_cast<int>(dx), static_cast<int>(dy));
                break;
            }
            default: PutAbsolute(in, w, fourBit, second); break;
        }
    }
}

}  // namespace zv::bmp
