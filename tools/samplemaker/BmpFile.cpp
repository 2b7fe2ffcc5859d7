/*
 * Builds a complete uncompressed 24-bit bitmap in memory as a string of bytes. The sizes are
 * worked out first, because the headers state them before any pixel is written; PutU16 and PutU32
 * then append the header fields in file order, and the pixel rows follow.
 */
#include "tools/samplemaker/BmpFile.h"

#include <cstdint>

namespace zv {
namespace {

void PutU16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// Low byte first, whatever the machine's own byte order: 3780 is written as C4 0E 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch

}  // namespace

std::string EncodeBmp24(const QImage& picture) {
    if (picture.isNull()) return {};
    // One known format lets the row loop read every pixel as a QRgb.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const auto width = static_cast<std::uint32_t>(rgb.width());
    const auto height = static_cast<std::uint32_t>(rgb.height());
    // Rounds up to a multiple of 4: 5 pixels need 15 bytes and take 16. Two such rows make 32
    // pixel bytes and a file of 86.
    const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = rowBytes * height;
    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize;

    std::string out;
    out.reserve(pixelOffset + pixelBytes);
    out += "BM";
    PutU32(out, pixelOffset + pixelBytes);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, pixelOffset);

    PutU32(out, kInfoHeaderSize);
    PutU32(out, width);
    PutU32(out, height);  // positive: rows stored bottom-up
    PutU16(out, 1);       // planes
    PutU16(out, 24);      // bits per pixel
    PutU32(out, 0);       // BI_RGB, uncompressed
    PutU32(out, pixelBytes);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, 0);  // colours used: none, no palette
    PutU32(out, 0);  // important colours: all

    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::string::size_type rowStart = out.size();
        for (int x = 0; x < rgb.width(); ++x) {
            out += static_cast<char>(qBlue(row[x]));
            out += static_cast<char>(qGreen(row[x]));
            out += static_cast<char>(qRed(row[x]));
        }
        // Adds what the row lacks to rowBytes, 0 to 3 zeros, so the data matches the size in the
        // header.
        out.append(rowBytes - (out.size() - rowStart), '\0');
    }
    return out;
}

}  // namespace zv
