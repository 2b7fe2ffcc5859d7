#pragma once
// A true-colour picture: width x height pixels, each 0xFFRRGGBB (the layout
// of QImage::Format_RGB32, so a window can show it without conversion).
// Transfers into a raster use its current copy mode.

#include <cstdint>

#include "platform/images/PixelStore.h"

namespace zv {

enum class CopyMode { Copy, And, Or };

struct Rect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom exclusive
};

class Raster {
public:
    Raster() = default;
    Raster(std::int32_t width, std::int32_t height);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    // New size; the pixels become black. A negative width or height gives no
    // pixels; a size over the pixel budget (PixelBudget.h) throws
    // PictureTooLargeError and keeps the old picture.
    void SetSize(std::int32_t width, std::int32_t height);

    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const { return pixels_.Data()[Index(x, y)]; }
    void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t rgb) {
        pixels_.Data()[Index(x, y)] = rgb | 0xFF000000u;
    }
    const std::uint32_t* Row(std::int32_t y) const { return pixels_.Data() + Index(0, y); }
    std::uint32_t* Row(std::int32_t y) { return pixels_.Data() + Index(0, y); }
    const std::uint32_t* Data() const { return pixels_.Data(); }
    // Keeps the pixel memory alive for a window showing it where it lies
    // (see PixelStore::Keeper); later changes to the raster show there too.
    std::shared_ptr<const std::uint32_t[]> Keeper() const { return pixels_.Keeper(); }

    CopyMode Mode() const { return mode_; }
    void SetMode(CopyMode mode) { mode_ = mode; }

    // Transfers source's rectangle src onto this raster's rectangle dst (same
    // size) with the current mode. Destination pixels outside this raster are
    // skipped, and so are those whose source pixel lies outside source;
    // coordinates may be anywhere in the 32-bit range. dst gives the size,
    // src only its top-left corner. source may be this raster itself.
    void Transfer(const Rect& dst, const Raster& source, const Rect& src);
    // The whole of source at (x, y) with the current mode.
    void Draw(std::int32_t x, std::int32_t y, const Raster& source);

    static std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    }

private:
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    std::int32_t width_ = 0, height_ = 0;
    CopyMode mode_ = CopyMode::Copy;
    PixelStore pixels_;
};

}  // namespace zv
