#include "platform/images/BmpPixels.h"
#include "platform/texts/Errors.h"

namespace zv::bmp {
namespace {

// Walks the run-length codes with a cursor that may leave the picture: runs
// and deltas past the right or top edge are cut off there, never wrapped.
class RleWriter {
public:
    RleWriter(const Layout& layout, Raster& out) : layout_(layout), out_(out) {}

    bool Done() const { return row_ >= layout_.height; }
    void EndOfLine() { x_ = 0; ++row_; }
    void Move(int dx, int dy) { x_ += dx; row_ += dy; }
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
