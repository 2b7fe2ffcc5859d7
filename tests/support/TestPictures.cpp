/*
 * Makes rasters with known pixels, compares them, and turns them into bitmap or JPEG files. The
 * bitmap path packs rows into a recipe for the bitmap builder, and the JPEG path gives the encoder
 * a function that yields one colour's channels. The writers only add saving the resulting bytes to
 * a path.
 */
#include "tests/support/TestPictures.h"

#include <cstdio>
#include <random>

#include "tests/support/BmpBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/JpegWriter.h"

namespace zv::test {

Raster NoiseRaster(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    Raster raster(width, height);
    // The standard fixes this generator's sequence, so a seed gives the same picture everywhere,
    // as long as pixels are drawn in this order.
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

bool SamePixels(const Raster& a, const Raster& b) { return FirstDifference(a, b).empty(); }

std::string FirstDifference(const Raster& got, const Raster& want) {
    char text[160];
    // Sizes are compared first, so that the loops below stay inside both rasters.
    if (got.Width() != want.Width() || got.Height() != want.Height()) {
        std::snprintf(text, sizeof text, "size %dx%d, want %dx%d", got.Width(), got.Height(), want.Width(),
                      want.Height());
        return text;
    }
    for (std::int32_t y = 0; y < got.Height(); ++y)
        for (std::int32_t x = 0; x < got.Width(); ++x)
            if (got.Pixel(x, y) != want.Pixel(x, y)) {
                std::snprintf(text, sizeof text, "(%d, %d): got 0x%08X, want 0x%08X", x, y,
                              static_cast<unsigned>(got.Pixel(x, y)), static_cast<unsigned>(want.Pixel(x, y)));
                return text;
            }
    return "";
}

std::string Bmp24(const Raster& picture) {
    BmpRecipe recipe;
    recipe.width = picture.Width();
    recipe.height = picture.Height();
    recipe.bitCount = 24;
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4
    // gives 16.
    const std::size_t stride = (static_cast<std::size_t>(picture.Width()) * 3 + 3) / 4 * 4;
    // A positive height in the header means the bottom row is stored first.
    for (std::int32_t y = picture.Height() - 1; y >= 0; --y) {
        const std::size_t rowStart = recipe.pixels.size();
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const std::uint32_t p = picture.Pixel(x, y);
            // Low byte first gives blue, green, red, the order of 24-bit bitmaps; the pixel's top
            // byte is dropped.
            recipe.pixels.insert(recipe.pixels.end(), {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
                                                       static_cast<std::uint8_t>(p >> 16)});
        }
        recipe.pixels.resize(rowStart + stride, 0);
    }
    return BuildBmp(recipe);
}

void WriteBmp(const std::string& path, const Raster& picture) { WriteBytes(path, Bmp24(picture)); }

std::string OneColourJpeg(std::int32_t width, std::int32_t height, std::uint32_t rgb) {
    // Channels 0, 1 and 2 shift by 16, 8 and 0 bits, which picks red, green and blue out of
    // 0xRRGGBB.
    return EncodeJpeg(width, height, [rgb](int, int, int c) { return static_cast<std::uint8_t>(rgb >> (16 - 8 * c)); },
                      {.quality = 95});
}

void WriteJpeg(const std::string& path, std::int32_t width, std::int32_t height, std::uint32_t rgb) {
    WriteBytes(path, OneColourJpeg(width, height, rgb));
}

}  // namespace zv::test
