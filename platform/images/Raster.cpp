#include "platform/images/Raster.h"

#include <algorithm>
#include <cstring>

#include "platform/images/PixelBudget.h"

namespace zv {
namespace {

// One axis of a transfer after clipping: the first destination and source
// positions and the length. Coordinates are widened to 64 bits so that a
// rectangle placed anywhere in the 32-bit range cannot overflow.
struct Span {
    std::int64_t dst = 0, src = 0, length = 0;
};

Span ClipSpan(std::int64_t dst, std::int64_t src, std::int64_t length, std::int64_t dstSize, std::int64_t srcSize) {
    // Offsets t in [0, length) survive when both dst + t and src + t lie inside.
    const std::int64_t first = std::max({std::int64_t{0}, -dst, -src});
    const std::int64_t last = std::min({length, dstSize - dst, srcSize - src});
    if (last <= first) return {};
    return {dst + first, src + first, last - first};
}

void CopyRow(std::uint32_t* d, const std::uint32_t* s, std::size_t n) { std::memcpy(d, s, n * sizeof(std::uint32_t)); }

// The alpha byte stays set whatever the two pixels hold.
void AndRow(std::uint32_t* d, const std::uint32_t* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) d[i] = (d[i] & s[i]) | 0xFF000000u;
}

void OrRow(std::uint32_t* d, const std::uint32_t* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) d[i] = d[i] | s[i] | 0xFF000000u;
}

// Transfers the area of w x h pixels at (sx, sy) in source onto (dx, dy) in
// target, both origins and sizes taken as 64-bit values.
void TransferArea(Raster& target, std::int64_t dx, std::int64_t dy, std::int64_t w, std::int64_t h,
                  const Raster& source, std::int64_t sx, std::int64_t sy) {
    if (target.Empty() || source.Empty() || w <= 0 || h <= 0) return;
    const Span xs = ClipSpan(dx, sx, w, target.Width(), source.Width());
    const Span ys = ClipSpan(dy, sy, h, target.Height(), source.Height());
    if (xs.length == 0 || ys.length == 0) return;

    if (&source == &target) {
        // Rows of one raster may overlap in either direction; a snapshot of
        // the source keeps every mode's result as if read before writing.
        const Raster snapshot = source;
        TransferArea(target, xs.dst, ys.dst, xs.length, ys.length, snapshot, xs.src, ys.src);
        return;
    }

    const auto n = static_cast<std::size_t>(xs.length);
    const auto dstX = static_cast<std::size_t>(xs.dst);
    const auto srcX = static_cast<std::size_t>(xs.src);
    void (*row)(std::uint32_t*, const std::uint32_t*, std::size_t) = CopyRow;
    if (target.Mode() == CopyMode::And) row = AndRow;
    if (target.Mode() == CopyMode::Or) row = OrRow;
    if (xs.length == target.Width() && xs.length == source.Width()) {
        // Whole rows of equal width lie back to back: one pass over the block.
        row(target.Row(static_cast<std::int32_t>(ys.dst)), source.Row(static_cast<std::int32_t>(ys.src)),
            n * static_cast<std::size_t>(ys.length));
        return;
    }
    for (std::int64_t i = 0; i < ys.length; ++i) {
        row(target.Row(static_cast<std::int32_t>(ys.dst + i)) + dstX,
            source.Row(static_cast<std::int32_t>(ys.src + i)) + srcX, n);
    }
}

}  // namespace

Raster::Raster(std::int32_t width, std::int32_t height) { SetSize(width, height); }

void Raster::SetSize(std::int32_t width, std::int32_t height) {
    // A negative size is kept as no pixels at all rather than refused: the
    // picture simply shows nothing, as an empty bitmap does.
    const std::int32_t w = std::max(width, std::int32_t{0});
    const std::int32_t h = std::max(height, std::int32_t{0});
    // Sizes come from picture files, directly or through the wallpaper's
    // size, so the readers' budget holds here too: no path makes a raster
    // past it.
    CheckPixelBudget(w, h);
    PixelStore fresh(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::fill(fresh.Data(), fresh.Data() + fresh.Size(), 0xFF000000u);
    pixels_.Swap(fresh);
    width_ = w;
    height_ = h;
}

void Raster::Transfer(const Rect& dst, const Raster& source, const Rect& src) {
    // The destination rectangle gives the size, the source rectangle only its
    // origin, as the rectangles of one transfer are always of one size.
    TransferArea(*this, dst.Left, dst.Top, std::int64_t{dst.Right} - dst.Left, std::int64_t{dst.Bottom} - dst.Top,
                 source, src.Left, src.Top);
}

void Raster::Draw(std::int32_t x, std::int32_t y, const Raster& source) {
    TransferArea(*this, x, y, source.Width(), source.Height(), source, 0, 0);
}

}  // namespace zv
