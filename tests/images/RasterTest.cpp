// Rectangle transfers under COPY, AND and OR, clipped at both rasters'
// edges for any 32-bit placement, checked against a per-pixel model.

#include <gtest/gtest.h>

#include <climits>

#include "platform/images/Raster.h"
#include "platform/texts/Errors.h"
#include "tests/support/RowName.h"
#include "tests/support/TestPictures.h"

namespace zv::test {
namespace {

using test::PrintTo;

// What a transfer does, stated per destination pixel: find the offset in
// the rectangle, then the source pixel; skip it if either is missing.
Raster Model(Raster dst, const Raster& src, std::int64_t dl, std::int64_t dt, std::int64_t w, std::int64_t h,
             std::int64_t sl, std::int64_t st, CopyMode mode) {
    // dst arrives by value, so writing to it leaves the caller's raster alone. That matters when
    // the same raster is also passed as src: the source pixels read here are still the ones from
    // before the transfer.
    const Raster before = dst;
    for (std::int32_t y = 0; y < dst.Height(); ++y)
        for (std::int32_t x = 0; x < dst.Width(); ++x) {
            // These must be 64-bit: with dl at INT32_MIN, column 0 has the offset 2147483648, one
            // more than 32 signed bits can hold.
            const std::int64_t i = x - dl, j = y - dt;
            // A zero or negative width or height fails this test for every pixel, so empty and
            // inverted rectangles change nothing.
            if (i < 0 || i >= w || j < 0 || j >= h) continue;
            const std::int64_t sx = sl + i, sy = st + j;
            if (sx < 0 || sx >= src.Width() || sy < 0 || sy >= src.Height()) continue;
            const std::uint32_t s = src.Pixel(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy));
            const std::uint32_t d = before.Pixel(x, y);
            dst.SetPixel(x, y, mode == CopyMode::Copy ? s : mode == CopyMode::And ? (d & s) : (d | s));
        }
    return dst;
}

// A row of a table run under each mode: the row's name and the mode's.
struct RowAndModeName {
    // A template because the transfer and draw suites pass tuples of different case types; both
    // have the case first and the mode second.
    template <typename Info>
    std::string operator()(const Info& info) const {
        const CopyMode mode = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + (mode == CopyMode::Copy  ? "_Copy"
                                                            : mode == CopyMode::And ? "_And"
                                                                                    : "_Or");
    }
};

struct TransferCase {
    const char* name;
    Rect dst, src;
    // The default source is smaller than the 6 × 5 target. One row widens it to 6, so that source,
    // target and rectangle have equally long lines.
    std::int32_t sourceWidth = 4, sourceHeight = 3;
};

constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;

// The model decides what each row should give. In cut_at_left_and_top the target's pixel (0, 0)
// lies at offset (2, 1) and takes source pixel (2, 1). The rows near the ends of the 32-bit range
// are not all empty: with dst.Left and src.Left both at kMin, column 0 has offset 2147483648 and
// source column -2147483648 + 2147483648 = 0, so the pixels still have to arrive.
const TransferCase kTransfers[] = {
    {"inside", {1, 1, 4, 3}, {0, 1, 3, 3}},
    {"whole_source_at_origin", {0, 0, 4, 3}, {0, 0, 4, 3}},
    {"rows_of_equal_width", {0, 1, 6, 4}, {0, 0, 6, 3}, 6, 3},
    {"cut_at_left_and_top", {-2, -1, 2, 2}, {0, 0, 4, 3}},
    {"cut_at_right_and_bottom", {4, 3, 8, 6}, {0, 0, 4, 3}},
    {"wholly_right_of_raster", {6, 0, 10, 3}, {0, 0, 4, 3}},
    {"wholly_above_raster", {0, -3, 4, 0}, {0, 0, 4, 3}},
    {"source_rectangle_partly_outside_source", {0, 0, 4, 3}, {-2, 1, 2, 4}},
    {"source_rectangle_wholly_outside_source", {0, 0, 4, 3}, {4, 0, 8, 3}},
    {"empty_rectangle", {2, 2, 2, 4}, {0, 0, 0, 2}},
    {"inverted_rectangle", {4, 4, 1, 1}, {3, 3, 0, 0}},
    {"destination_near_int_max", {kMax - 2, kMax - 2, kMax, kMax}, {0, 0, 2, 2}},
    {"destination_near_int_min", {kMin, kMin, kMin + 3, kMin + 3}, {0, 0, 3, 3}},
    {"destination_spanning_the_whole_range", {kMin, kMin, kMax, kMax}, {kMin, kMin, kMax, kMax}},
    {"source_origin_near_int_min_reaching_pixels", {kMin, 0, kMax, 3}, {kMin, 0, kMax, 3}},
    {"source_near_int_max", {0, 0, 3, 3}, {kMax - 1, kMax - 1, kMax, kMax}},
    {"destination_from_int_min_to_pixels", {kMin, -1, 3, 2}, {kMin, 0, 3, 3}},
};

class RasterTransferModel : public ::testing::TestWithParam<std::tuple<TransferCase, CopyMode>> {};

TEST_P(RasterTransferModel, MatchesThePerPixelModel) {
    const auto& [c, mode] = GetParam();
    Raster target = NoiseRaster(6, 5, 1);
    const Raster source = NoiseRaster(c.sourceWidth, c.sourceHeight, 2);
    // The width is widened before subtracting, since kMax - kMin is 4294967295. The model takes
    // the size from dst and only the origin from src. It runs before the transfer because target
    // is changed in place.
    const Raster want = Model(target, source, c.dst.Left, c.dst.Top, std::int64_t{c.dst.Right} - c.dst.Left,
                              std::int64_t{c.dst.Bottom} - c.dst.Top, c.src.Left, c.src.Top, mode);
    target.SetMode(mode);
    target.Transfer(c.dst, source, c.src);
    EXPECT_EQ(FirstDifference(target, want), "");
    // A transfer must leave the chosen mode set for the next one.
    EXPECT_EQ(target.Mode(), mode);
}

const CopyMode kModes[] = {CopyMode::Copy, CopyMode::And, CopyMode::Or};

INSTANTIATE_TEST_SUITE_P(Cases, RasterTransferModel,
                         ::testing::Combine(::testing::ValuesIn(kTransfers), ::testing::ValuesIn(kModes)),
                         RowAndModeName{});

struct DrawCase {
    const char* name;
    std::int32_t x, y;
};

// Near kMax even the right edge is out of range: kMax - 1 plus the source's width of 4 does not
// fit in 32 bits. Such a draw must leave the target as it was.
const DrawCase kDraws[] = {
    {"at_origin", 0, 0},
    {"inside", 2, 1},
    {"cut_at_top_left", -1, -2},
    {"cut_at_bottom_right", 4, 3},
    {"near_int_max", kMax - 1, kMax - 1},
    {"near_int_min", kMin, kMin},
    {"x_near_int_max_y_inside", kMax, 0},
};

class RasterDraw : public ::testing::TestWithParam<std::tuple<DrawCase, CopyMode>> {};

TEST_P(RasterDraw, PlacesTheWholeSource) {
    const auto& [c, mode] = GetParam();
    Raster target = NoiseRaster(6, 5, 3);
    const Raster source = NoiseRaster(4, 3, 4);
    // Draw has to equal a transfer of the full 4 × 3 source from its origin, with only the
    // placement varying.
    const Raster want = Model(target, source, c.x, c.y, 4, 3, 0, 0, mode);
    target.SetMode(mode);
    target.Draw(c.x, c.y, source);
    EXPECT_EQ(FirstDifference(target, want), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterDraw,
                         ::testing::Combine(::testing::ValuesIn(kDraws), ::testing::ValuesIn(kModes)),
                         RowAndModeName{});

// A wallpaper pixel under a mask (AND) and then a glyph (OR).
struct StampCase {
    const char* name;
    std::uint32_t mask, glyph, want;
};

// The wallpaper pixel (200, 100, 50) is 0xC86432. A white mask keeps it, and OR with 0x0000FF then
// gives 0xC864FF. A black mask clears it to 0, so the glyph's 0xFF0000 stands alone.
const StampCase kStamps[] = {
    {"white_mask_black_glyph_keeps_wallpaper", 0xFFFFFF, 0x000000, 0xC86432},
    {"white_mask_blue_glyph_adds_blue", 0xFFFFFF, 0x0000FF, 0xC864FF},
    {"black_mask_red_glyph_gives_red", 0x000000, 0xFF0000, 0xFF0000},
};

class MaskAndGlyph : public ::testing::TestWithParam<StampCase> {};

TEST_P(MaskAndGlyph, CombinesMaskAndGlyphPerChannel) {
    const StampCase& c = GetParam();
    Raster wall(1, 1), mask(1, 1), glyph(1, 1);
    wall.SetPixel(0, 0, Raster::Rgb(200, 100, 50));
    mask.SetPixel(0, 0, c.mask);
    glyph.SetPixel(0, 0, c.glyph);
    // AND has to come before OR. The other way round, a black mask would wipe out the glyph that
    // was just added.
    wall.SetMode(CopyMode::And);
    wall.Draw(0, 0, mask);
    wall.SetMode(CopyMode::Or);
    wall.Draw(0, 0, glyph);
    EXPECT_EQ(wall.Pixel(0, 0), 0xFF000000u | c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskAndGlyph, ::testing::ValuesIn(kStamps), RowName{});

TEST(RasterTransfer, OntoItselfReadsTheSourceBeforeWriting) {
    for (CopyMode mode : {CopyMode::Copy, CopyMode::And, CopyMode::Or}) {
        // The two rectangles overlap their sources in opposite directions, one moving pixels down
        // and right, the other up and left. A plain loop in either direction would overwrite
        // source pixels before reading them in one of the two cases.
        for (const Rect& dst : {Rect{1, 1, 6, 5}, Rect{0, 0, 5, 4}}) {
            Raster r = NoiseRaster(6, 5, 5);
            const Rect src = dst.Left == 1 ? Rect{0, 0, 5, 4} : Rect{1, 1, 6, 5};
            const Raster want = Model(r, r, dst.Left, dst.Top, 5, 4, src.Left, src.Top, mode);
            r.SetMode(mode);
            r.Transfer(dst, r, src);
            EXPECT_EQ(FirstDifference(r, want), "");
        }
    }
}

TEST(RasterTransfer, EmptyRastersTakeAndGiveNothing) {
    Raster empty;
    const Raster source = NoiseRaster(4, 3, 6);
    empty.Draw(0, 0, source);
    EXPECT_TRUE(empty.Empty());
    Raster target = NoiseRaster(4, 3, 7);
    const Raster before = target;
    target.Draw(0, 0, Raster());
    EXPECT_EQ(FirstDifference(target, before), "");
}

TEST(RasterSize, NewSizeIsBlack) {
    // Starting from noise makes pixels left over from the old size visible.
    Raster r = NoiseRaster(3, 2, 8);
    r.SetSize(5, 4);
    ASSERT_EQ(r.Width(), 5);
    ASSERT_EQ(r.Height(), 4);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 5; ++x) EXPECT_EQ(r.Pixel(x, y), 0xFF000000u);
}

struct SizeCase {
    const char* name;
    std::int32_t w, h;
    bool refused;
};

// The budget is 8192 × 8192 = 67108864 pixels, or 1 << 26; 8192 × 8193 is one row over it. The
// huge rows also need a wide product: kMax × kMax cut to 32 bits would be 1 and would look like a
// tiny picture.
const SizeCase kSizes[] = {
    {"negative_width_is_empty", -5, 4, false},
    {"negative_height_is_empty", 5, kMin, false},
    {"zero_is_empty", 0, 0, false},
    {"largest_refused", kMax, kMax, true},
    {"wide_line_refused", kMax, 1 << 8, true},
    {"just_over_the_limit_refused", 1 << 14, (1 << 14) + 1, true},
    {"one_row_over_8192_squared_refused", 8192, 8193, true},
    {"strip_one_pixel_over_the_budget_refused", (1 << 26) + 1, 1, true},
};

class RasterSizeCheck : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RasterSizeCheck, IsCheckedBeforeAllocating) {
    const SizeCase& c = GetParam();
    Raster r = NoiseRaster(2, 2, 9);
    if (c.refused) {
        EXPECT_THROW(r.SetSize(c.w, c.h), PictureTooLargeError);
        EXPECT_EQ(r.Width(), 2);  // the old picture stays
        return;
    }
    // A negative side counts as zero and is no error, so these rows end with an empty raster.
    r.SetSize(c.w, c.h);
    EXPECT_TRUE(r.Empty());
    r.Draw(0, 0, NoiseRaster(2, 2, 10));  // nothing to draw on, nothing broken
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterSizeCheck, ::testing::ValuesIn(kSizes), RowName{});

}  // namespace
}  // namespace zv::test
