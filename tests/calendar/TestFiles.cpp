/*
 * Supplies the calendar tests with a temporary working folder, with files written byte by byte and
 * with pictures whose pixels are known in advance. The file writers build the whole content in
 * memory and hand it to one function that replaces the target or throws. Bitmaps and line files
 * are put together here, apart from the code under test, while reading lines back goes through the
 * program's own reader.
 */
#include "TestFiles.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/texts/LineFile.h"
#include "tests/support/JpegWriter.h"

namespace zv::test {
namespace fs = std::filesystem;

// The old directory is remembered before the change. The current directory belongs to the whole
// process, so two of these must not be alive in parallel threads.
BaseFolder::BaseFolder() : previous_(fs::current_path()) {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("zv-calendar-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
}

BaseFolder::~BaseFolder() {
    std::error_code ignored;
    // Leave the folder before deleting it, since some systems refuse to remove the current
    // directory. The error codes keep a failure from throwing out of the destructor.
    fs::current_path(previous_, ignored);
    fs::remove_all(dir_, ignored);
}

namespace {

// Low byte first, as the bitmap format requires, whatever the byte order of the machine: 0x1234
// becomes 34 12.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers a failed open as well, because writing to an unopened stream leaves it in
    // the failed state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteBmp(const std::string& path, const Raster& picture) {
    const std::uint32_t width = static_cast<std::uint32_t>(picture.Width());
    const std::uint32_t height = static_cast<std::uint32_t>(picture.Height());
    // Rows are padded to a multiple of 4 bytes. A width of 50 gives 150 bytes of pixels, and (150
    // + 3) / 4 * 4 = 152.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t dataSize = stride * height;
    std::string out = "BM";
    Put32(out, 14 + 40 + dataSize);
    Put32(out, 0);
    Put32(out, 14 + 40);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // no compression
    Put32(out, dataSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // A positive height in the header means that the bottom row comes first. Each pixel is stored
    // blue, green, red, so 0x123456 becomes 56 34 12.
    for (std::int32_t y = picture.Height() - 1; y >= 0; --y) {
        std::string row;
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const std::uint32_t p = picture.Pixel(x, y);
            row += static_cast<char>(p & 0xFF);
            row += static_cast<char>((p >> 8) & 0xFF);
            row += static_cast<char>((p >> 16) & 0xFF);
        }
        row.resize(stride, '\0');
        out += row;
    }
    WriteBytes(path, out);
}

void WriteJpeg(const std::string& path, std::int32_t width, std::int32_t height, std::uint32_t rgb) {
    // Component c is cut out by a shift of 16, 8 or 0 bits: 0x204060 gives 20, 40 and 60 in
    // hexadecimal. The compression is lossy, so decoded pixels may differ slightly from rgb.
    WriteBytes(path, test::EncodeJpeg(width, height,
                                      [rgb](int, int, int c) { return static_cast<std::uint8_t>(rgb >> (16 - 8 * c)); },
                                      {.quality = 95}));
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    // The last line gets its line end too, and an empty list gives a file of zero bytes.
    for (const auto& line : lines) bytes += line + "\r\n";
    WriteBytes(path, bytes);
}

std::vector<std::string> ReadLines(const std::string& path) { return ReadLineFile(path); }

Raster NoiseRaster(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    Raster raster(width, height);
    // The generator's sequence is fixed by the C++ standard, so a seed gives the same picture
    // everywhere. Pixels are drawn row by row; swapping the loops would change the picture.
    std::mt19937 random(seed);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) raster.SetPixel(x, y, random() & 0xFFFFFFu);
    return raster;
}

Raster SolidRaster(std::int32_t width, std::int32_t height, std::uint32_t rgb) {
    Raster raster(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) raster.SetPixel(x, y, rgb);
    return raster;
}

bool SamePixels(const Raster& a, const Raster& b) {
    // The sizes must agree first, or the loops would read outside b. Two empty rasters count as
    // equal.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (std::int32_t y = 0; y < a.Height(); ++y)
        for (std::int32_t x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

}  // namespace zv::test
