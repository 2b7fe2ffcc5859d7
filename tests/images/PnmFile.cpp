/*
 * Loads a grey or colour anymap, in ASCII or binary form, into a Raster. ReadPnm reads the whole
 * file into a PnmText, checks the two leading bytes, takes width, height and maximum in header
 * order, then pulls the samples row by row. The number, space and binary readers share one
 * position that moves only forward, so they must be called in file order. A malformed header or
 * too few samples end in an empty result.
 */
#include "PnmFile.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace zv::test {
namespace {

class PnmText {
public:
    explicit PnmText(std::string bytes) : bytes_(std::move(bytes)) {}

    // The next header number or ASCII sample, skipping white space and comments.
    std::optional<long> Number() {
        // A comment may be followed by more white space or another comment, so both are skipped
        // until neither is left.
        for (;;) {
            while (pos_ < bytes_.size() && std::isspace(static_cast<unsigned char>(bytes_[pos_]))) ++pos_;
            if (pos_ < bytes_.size() && bytes_[pos_] == '#') {
                while (pos_ < bytes_.size() && bytes_[pos_] != '\n') ++pos_;
                continue;
            }
            break;
        }
        long value = 0;
        std::size_t digits = 0;
        while (pos_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[pos_]))) {
            value = value * 10 + (bytes_[pos_++] - '0');
            // A tenth digit refuses the number, so an accepted value fits in the 32 bits of a
            // raster's size.
            if (++digits > 9) return std::nullopt;
        }
        if (digits == 0) return std::nullopt;
        return value;
    }
    // Binary samples start after exactly one white-space byte.
    bool SkipOneSpace() { return pos_ < bytes_.size() && std::isspace(static_cast<unsigned char>(bytes_[pos_++])); }
    std::optional<long> BinarySample(bool wide) {
        const std::size_t size = wide ? 2 : 1;
        if (bytes_.size() - pos_ < size) return std::nullopt;
        long v = static_cast<unsigned char>(bytes_[pos_++]);
        // Two-byte samples have the high byte first: 0x01 0x02 gives 258.
        if (wide) v = v << 8 | static_cast<unsigned char>(bytes_[pos_++]);
        return v;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    // Starts behind the two leading bytes. ReadPnm refuses shorter input before reading on, which
    // keeps the subtraction in BinarySample from wrapping.
    std::size_t pos_ = 2;
};

}  // namespace

std::optional<Raster> ReadPnm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    PnmText text{std::string(std::istreambuf_iterator<char>(in), {})};
    const std::string& b = text.Bytes();
    if (b.size() < 2 || b[0] != 'P' || (b[1] != '2' && b[1] != '3' && b[1] != '5' && b[1] != '6')) return std::nullopt;
    const bool colour = b[1] == '3' || b[1] == '6';
    const bool binary = b[1] == '5' || b[1] == '6';
    const auto width = text.Number(), height = text.Number(), maxval = text.Number();
    if (!width || !height || !maxval || *maxval < 1 || *maxval > 65535) return std::nullopt;
    if (binary && !text.SkipOneSpace()) return std::nullopt;
    Raster out(static_cast<std::int32_t>(*width), static_cast<std::int32_t>(*height));
    auto sample = [&]() -> std::optional<long> {
        auto v = binary ? text.BinarySample(*maxval > 255) : text.Number();
        if (!v || *v > *maxval) return std::nullopt;
        // Adding half the maximum rounds to nearest: 512 of 1023 gives (130560 + 511) / 1023 =
        // 128, where plain division gives 127.
        return (*v * 255 + *maxval / 2) / *maxval;
    };
    for (std::int32_t y = 0; y < out.Height(); ++y) {
        for (std::int32_t x = 0; x < out.Width(); ++x) {
            std::uint8_t rgb[3];
            for (int c = 0; c < (colour ? 3 : 1); ++c) {
                const auto v = sample();
                if (!v) return std::nullopt;
                rgb[c] = static_cast<std::uint8_t>(*v);
            }
            if (!colour) rgb[1] = rgb[2] = rgb[0];
            out.SetPixel(x, y, Raster::Rgb(rgb[0], rgb[1], rgb[2]));
        }
    }
    return out;
}

}  // namespace zv::test
