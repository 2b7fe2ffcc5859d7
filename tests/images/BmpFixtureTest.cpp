// Small bitmap files written byte by byte: every header kind, depth and
// compression the reader takes, and headers that lie.

#include <gtest/gtest.h>

#include <climits>

#include "ExactBytes.h"
#include "platform/images/BmpReader.h"
#include "platform/texts/Errors.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

// Turns tables of BmpRecipe values into file bytes with BuildBmp, decodes them with DecodeBmp and
// compares pixels or error messages. Good rows carry their expected colours and are also decoded
// at every shorter length. Bad rows each start from the valid picture of Base() and must all give
// the same invalid-bitmap message. Size rows set pictures within the pixel budget against pictures
// over it, which have an error type of their own. Most decoding goes through ExactBytes, a block
// of just the data's size, so that a sanitizer can catch a read past the end.
constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

// The expected colours carry no alpha; ExpectPixels adds the opaque alpha that decoded pixels
// have. There must be width times absolute height of them, in display order even when the file
// stores the bottom row first.
struct GoodCase {
    const char* name;
    BmpRecipe recipe;
    std::vector<std::uint32_t> want;  // 0xRRGGBB, top row first
};

// A negative h makes a top-down picture. Fields not set here, such as pixelOffset and colorsUsed,
// keep the recipe's defaults, and a row that needs other values changes them afterwards.
BmpRecipe Recipe(BmpHeader header, std::int32_t w, std::int32_t h, std::uint16_t bits, std::uint32_t compression,
                 std::vector<std::uint32_t> palette, std::vector<std::uint8_t> pixels,
                 std::vector<std::uint32_t> masks = {}) {
    BmpRecipe s;
    s.header = header;
    s.width = w;
    s.height = h;
    s.bitCount = bits;
    s.compression = compression;
    s.palette = std::move(palette);
    s.pixels = std::move(pixels);
    s.masks = std::move(masks);
    return s;
}

// Numbered as in the Windows headers. Under an OS/2 2.x header codes 3 and 4 mean other things,
// which the os2_ bad rows rely on.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

std::vector<GoodCase> GoodCases() {
    std::vector<GoodCase> c;
    // The first stored row is the bottom one: 0xA0 is bits 101, so B R B; 0x60 is 011, so R B B on
    // top. Each row fills four bytes.
    c.push_back({"info40_1bit_bottom_up",
                 Recipe(BmpHeader::Info40, 3, 2, 1, kRgb, {R, B}, {0xA0, 0, 0, 0, 0x60, 0, 0, 0}),
                 {R, B, B, B, R, B}});
    // 0xD8 is 11 01 10 00 in pairs of bits, so indices 3, 1, 2; the last pair lies past the width.
    c.push_back({"info40_2bit", Recipe(BmpHeader::Info40, 3, 1, 2, kRgb, {K, R, G, B}, {0xD8, 0, 0, 0}), {B, R, G}});
    c.push_back({"info40_4bit_top_down",
                 Recipe(BmpHeader::Info40, 3, -2, 4, kRgb, {R, G, B}, {0x01, 0x20, 0, 0, 0x22, 0x00, 0, 0}),
                 {R, G, B, B, B, R}});
    c.push_back({"info40_8bit_index_past_palette_is_black",
                 Recipe(BmpHeader::Info40, 2, 1, 8, kRgb, {R, G}, {1, 5, 0, 0}),
                 {G, K}});
    {
        GoodCase g{"info40_8bit_palette_shorter_than_depth_without_count",
                   Recipe(BmpHeader::Info40, 3, 1, 8, kRgb, {R, G}, {0, 1, 2, 0}),
                   {R, G, K}};
        // Zero stands for the full 256 entries at 8 bits, but just two are stored. Index 2 must
        // then read black, not a colour made up from the pixel bytes that follow.
        g.recipe.colorsUsed = 0;
        c.push_back(g);
    }
    {
        GoodCase g{"info40_gap_between_palette_and_pixels",
                   Recipe(BmpHeader::Info40, 1, 1, 8, kRgb, {R, G}, {1, 0, 0, 0}),
                   {G}};
        // File header 14, info header 40, two palette entries of 4 bytes, then a gap of 8. Pixels
        // read straight after the palette would come from the gap, so the stored offset has to be
        // used.
        g.recipe.pixelOffset = 14 + 40 + 8 + 8;
        c.push_back(g);
    }
    // Five-bit values are scaled to the full range: 0x0010 is blue 16 of 31, and 16 * 255 / 31
    // rounds to 132, or 0x84, where a plain shift would give 0x80. 0x8000 sets just the unused top
    // bit and stays black.
    c.push_back({"info40_16bit_default_555_scaled_top_bit_ignored",
                 Recipe(BmpHeader::Info40, 4, 1, 16, kRgb, {}, {0xFF, 0x7F, 0x00, 0x7C, 0x10, 0x00, 0x00, 0x80}),
                 {W, R, 0x000084, K}});
    // Green has six bits here, so 0x0020 is 1 of 63 and scales to 4.
    c.push_back({"info40_bitfields_565",
                 Recipe(BmpHeader::Info40, 3, 1, 16, kBitFields, {}, {0x00, 0xF8, 0xE0, 0x07, 0x20, 0x00, 0, 0},
                        {0xF800, 0x07E0, 0x001F}),
                 {R, G, 0x000400}});
    // Two pixels take 6 bytes and each row is padded to 8.
    c.push_back({"info40_24bit_bgr_rows_padded",
                 Recipe(BmpHeader::Info40, 2, 2, 24, kRgb, {},
                        {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0x56, 0x34, 0x12, 0, 0}),
                 {R, 0x123456, B, W}});
    // Seven bytes where two padded rows would take eight: the last row needs its pixel bytes but
    // not its padding.
    c.push_back({"info40_24bit_last_row_padding_missing",
                 Recipe(BmpHeader::Info40, 1, 2, 24, kRgb, {}, {0xFF, 0, 0, 0, 0, 0, 0xFF}),
                 {R, B}});
    c.push_back({"info40_32bit_fourth_byte_ignored",
                 Recipe(BmpHeader::Info40, 2, 1, 32, kRgb, {}, {0x56, 0x34, 0x12, 0xAB, 0, 0xFF, 0, 0x01}),
                 {0x123456, G}});
    // With this code four masks follow the 40-byte header, so the pixels start 16 bytes later. The
    // pixel's alpha of 0x80 leaves no trace in the result.
    c.push_back({"info40_alpha_bitfields_after_header",
                 Recipe(BmpHeader::Info40, 1, 1, 32, kAlphaBitFields, {}, {0x56, 0x34, 0x12, 0x80},
                        {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}),
                 {0x123456}});
    // The little-endian pixel is 0x12345600. The masks skip its low byte, so a reader that assumed
    // the usual layout would give 0x345600.
    c.push_back({"v2info52_bitfields_32",
                 Recipe(BmpHeader::V2Info52, 1, 1, 32, kBitFields, {}, {0x00, 0x56, 0x34, 0x12},
                        {0xFF000000, 0x00FF0000, 0x0000FF00}),
                 {0x123456}});
    c.push_back(
        {"v3info56_bitfields_16_alpha_ignored",
         Recipe(BmpHeader::V3Info56, 1, 1, 16, kBitFields, {}, {0xFF, 0x7F, 0, 0}, {0x7C00, 0x03E0, 0x001F, 0x8000}),
         {W}});
    // The pixel is 0xF1F8: red 1, green F, blue 8, each four-bit value times 17, giving 11, FF,
    // 88. The top F is alpha and is dropped.
    c.push_back(
        {"v4info108_bitfields_16_4444",
         Recipe(BmpHeader::V4Info108, 1, 1, 16, kBitFields, {}, {0xF8, 0xF1, 0, 0}, {0x0F00, 0x00F0, 0x000F, 0xF000}),
         {0x11FF88}});
    // The pixel is 0x11AA22BB: red is the low byte BB, green 22, blue the high byte 11, and AA is
    // alpha.
    c.push_back({"v5info124_bitfields_32_odd_order_top_down",
                 Recipe(BmpHeader::V5Info124, 1, -1, 32, kBitFields, {}, {0xBB, 0x22, 0xAA, 0x11},
                        {0x000000FF, 0x0000FF00, 0xFF000000, 0x00FF0000}),
                 {0xBB2211}});
    // The masks name red and blue the wrong way round for 24-bit data; using them would give
    // 0x563412.
    c.push_back({"v5info124_24bit_masks_unused",
                 Recipe(BmpHeader::V5Info124, 1, 1, 24, kRgb, {}, {0x56, 0x34, 0x12, 0}, {0xFF, 0xFF00, 0xFF0000}),
                 {0x123456}});
    // The core header has no colour count, so 8 bits imply 256 entries of three bytes, while three
    // are stored.
    c.push_back({"core12_8bit_short_three_byte_palette",
                 Recipe(BmpHeader::Core12, 2, 2, 8, kRgb, {R, G, B}, {2, 1, 0, 0, 0, 2, 0, 0}),
                 {R, B, B, G}});
    c.push_back({"core12_24bit", Recipe(BmpHeader::Core12, 1, 1, 24, kRgb, {}, {0x56, 0x34, 0x12, 0}), {0x123456}});
    c.push_back(
        {"os2v2full64_4bit", Recipe(BmpHeader::Os2V2Full64, 2, 1, 4, kRgb, {R, G, B, W}, {0x31, 0, 0, 0}), {W, G}});
    c.push_back({"os2v2short16_1bit_across_bytes",
                 Recipe(BmpHeader::Os2V2Short16, 9, 1, 1, kRgb, {K, W}, {0x81, 0x80, 0, 0}),
                 {W, K, K, K, K, K, K, W, W}});
    // Rows from the bottom: a run, then an absolute run of 3 (padded) whose
    // last pixel falls past the right edge; end of line; a run, a delta, a
    // run; end of line; a delta, a run; end of bitmap.
    c.push_back({"rle8_runs_absolute_delta_eol_eob",
                 Recipe(BmpHeader::Info40, 4, 3, 8, kRle8, {R, G, B, W},
                        {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 1, 3, 0, 2, 2, 0, 1, 0, 0, 0, 0, 2, 1, 0, 2, 2, 0, 1}),
                 {K, B, B, K, W, K, K, R, G, G, B, W}});
    // The run of 5 alternates the nibbles of 0x12: G B G B G at the bottom. The absolute run takes
    // nibbles 3 1 2 0 3; five nibbles fill three bytes, and a fourth pads to an even count.
    c.push_back(
        {"rle4_alternating_run_and_odd_absolute_run",
         Recipe(BmpHeader::Info40, 5, 2, 4, kRle4, {R, G, B, W}, {5, 0x12, 0, 0, 0, 5, 0x31, 0x20, 0x30, 0x00, 0, 1}),
         {W, G, B, R, W, G, B, G, B, G}});
    // The run of 5 colours the two pixels of the bottom row and loses the rest. Wrapped, it would
    // also have made the top right pixel green; that pixel is never set and stays black.
    c.push_back({"rle8_run_past_right_edge_is_cut_not_wrapped",
                 Recipe(BmpHeader::Info40, 2, 2, 8, kRle8, {R, G}, {5, 1, 0, 0, 1, 0, 0, 1}),
                 {R, K, G, G}});
    // Two end-of-line codes for two rows: once the last row is done, no end-of-bitmap code is
    // needed.
    c.push_back({"rle8_ending_after_last_row_without_eob",
                 Recipe(BmpHeader::Info40, 1, 2, 8, kRle8, {R, G}, {1, 1, 0, 0, 1, 0, 0, 0}),
                 {R, G}});
    // The delta moves up five rows in a picture of two, so the run after it must draw nothing.
    c.push_back({"rle8_delta_above_top_ends_picture",
                 Recipe(BmpHeader::Info40, 2, 2, 8, kRle8, {R, G}, {1, 1, 0, 2, 0, 5, 1, 0, 0, 1}),
                 {K, K, G, K}});
    return c;
}

// The size checks come first because want is indexed by the recipe's width and height; they leave
// this helper before a wrong size can reach the loops.
void ExpectPixels(const Raster& got, const GoodCase& c) {
    const std::int32_t h = c.recipe.height < 0 ? -c.recipe.height : c.recipe.height;
    ASSERT_EQ(got.Width(), c.recipe.width);
    ASSERT_EQ(got.Height(), h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < c.recipe.width; ++x)
            EXPECT_EQ(got.Pixel(x, y), 0xFF000000u | c.want[static_cast<std::size_t>(y * c.recipe.width + x)])
                << "at (" << x << ", " << y << ")";
}

class GoodBmp : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodBmp, DecodesEveryPixel) {
    const std::string file = BuildBmp(GetParam().recipe);
    const ExactBytes bytes(file);
    ExpectPixels(DecodeBmp(bytes.View()), GetParam());
}

// Cutting a file anywhere either loses bytes the picture needs, and is
// refused, or only loses bytes it does not need (padding, codes after the
// last row), and gives the same picture.
TEST_P(GoodBmp, CutShortIsRefusedOrUnchanged) {
    const std::string file = BuildBmp(GetParam().recipe);
    const Raster whole = DecodeBmp(file);
    // For the 1-bit row above, the last three bytes are padding and can go without harm, while one
    // byte less loses the top row. Zero length is included.
    for (std::size_t n = 0; n < file.size(); ++n) {
        const ExactBytes prefix(std::string_view(file).substr(0, n));
        // InvalidBitmapError is the one accepted refusal; another exception leaves the loop and
        // fails the test.
        try {
            const Raster cut = DecodeBmp(prefix.View());
            ASSERT_EQ(cut.Width(), whole.Width()) << "cut at " << n;
            ASSERT_EQ(cut.Height(), whole.Height()) << "cut at " << n;
            for (std::int32_t y = 0; y < cut.Height(); ++y)
                for (std::int32_t x = 0; x < cut.Width(); ++x)
                    ASSERT_EQ(cut.Pixel(x, y), whole.Pixel(x, y)) << "cut at " << n;
        } catch (const InvalidBitmapError&) {
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoodBmp, ::testing::ValuesIn(GoodCases()), RowName{});

struct BadCase {
    const char* name;
    BmpRecipe recipe;
};

// A valid 2 x 2 picture that each bad row changes in one way.
BmpRecipe Base() { return Recipe(BmpHeader::Info40, 2, 2, 8, kRgb, {R, G}, {0, 1, 0, 0, 1, 0, 0, 0}); }

// The palette goes, since the masks take its place after the header. At 16 bits, Base's eight
// pixel bytes still fill two rows of two pixels, so the masks are what is tested.
void AsBitFields(BmpRecipe& s, std::uint16_t bits, std::vector<std::uint32_t> masks) {
    s.compression = kBitFields;
    s.bitCount = bits;
    s.palette = {};
    s.masks = std::move(masks);
}

// The os2v2full64_4bit good row shows that this header itself is read, so a refusal here is down
// to the code and depth.
void AsOs2V2(BmpRecipe& s, std::uint32_t compression, std::uint16_t bits) {
    s.header = BmpHeader::Os2V2Full64;
    s.compression = compression;
    s.bitCount = bits;
}

// Each row gets its own copy of Base(), so a change cannot leak into another row.
template <typename Change>
BadCase Bad(const char* name, Change change) {
    BmpRecipe s = Base();
    change(s);
    return {name, s};
}

std::vector<BadCase> BadCases() {
    return {
        Bad("signature_BA", [](BmpRecipe& s) { s.signature = "BA"; }),
        Bad("signature_lower_case", [](BmpRecipe& s) { s.signature = "bm"; }),
        Bad("header_size_41", [](BmpRecipe& s) { s.headerSize = 41; }),
        Bad("header_size_66", [](BmpRecipe& s) { s.headerSize = 66; }),
        Bad("header_size_past_end_of_file", [](BmpRecipe& s) { s.headerSize = 124; }),
        Bad("planes_2", [](BmpRecipe& s) { s.planes = 2; }),
        Bad("bit_count_0", [](BmpRecipe& s) { s.bitCount = 0; }),
        Bad("bit_count_3", [](BmpRecipe& s) { s.bitCount = 3; }),
        Bad("bit_count_64", [](BmpRecipe& s) { s.bitCount = 64; }),
        Bad("width_zero", [](BmpRecipe& s) { s.width = 0; }),
        Bad("width_negative", [](BmpRecipe& s) { s.width = -2; }),
        Bad("height_zero", [](BmpRecipe& s) { s.height = 0; }),
        Bad("height_int_min", [](BmpRecipe& s) { s.height = INT32_MIN; }),
        Bad("width_and_height_int_max",
            [](BmpRecipe& s) {
                // A row would take 6442450944 bytes, and that times the height is about 1.38e19,
                // past what a signed 64-bit integer holds. A wrapped product could pass for a
                // small size.
                s.width = s.height = INT32_MAX;
                s.bitCount = 24;
            }),
        Bad("one_bit_row_longer_than_file",
            [](BmpRecipe& s) {
                // A single row of 268435456 bytes, against eight in the file.
                s.width = INT32_MAX;
                s.height = 1;
                s.bitCount = 1;
            }),
        Bad("pixels_one_byte_short",
            [](BmpRecipe& s) {
                // The first row takes 4 bytes with padding and the last needs 2, so 6 is the least
                // that works.
                s.pixels = {0, 1, 0, 0, 1};
            }),
        Bad("pixel_offset_beyond_file",
            [](BmpRecipe& s) {
                // The file is not filled up to the offset, so the offset points past its end.
                s.pixelOffset = 100000;
                s.fillUpToOffset = false;
            }),
        Bad("pixel_offset_inside_header", [](BmpRecipe& s) { s.pixelOffset = 20; }),
        Bad("colours_used_huge", [](BmpRecipe& s) { s.colorsUsed = 0x40000000; }),
        Bad("colours_used_more_than_stored", [](BmpRecipe& s) { s.colorsUsed = 3; }),
        Bad("compression_jpeg", [](BmpRecipe& s) { s.compression = 4; }),
        Bad("compression_png", [](BmpRecipe& s) { s.compression = 5; }),
        Bad("compression_unknown", [](BmpRecipe& s) { s.compression = 7; }),
        Bad("rle8_with_4_bits",
            [](BmpRecipe& s) {
                s.compression = kRle8;
                s.bitCount = 4;
            }),
        Bad("rle4_with_8_bits", [](BmpRecipe& s) { s.compression = kRle4; }),
        Bad("rle_top_down",
            [](BmpRecipe& s) {
                // The codes are valid, a run of 2 and end of bitmap, which leaves the negative
                // height as the reason to refuse.
                s.compression = kRle8;
                s.height = -2;
                s.pixels = {2, 1, 0, 1};
            }),
        Bad("bitfields_with_24_bits",
            [](BmpRecipe& s) {
                AsBitFields(s, 24, {0xFF0000, 0xFF00, 0xFF});
            }),
        Bad("bitfields_missing_at_end_of_file",
            [](BmpRecipe& s) {
                // No masks and no pixels: the file ends where the masks should start.
                AsBitFields(s, 16, {});
                s.pixels = {};
            }),
        Bad("mask_wider_than_16_bit_pixel",
            [](BmpRecipe& s) {
                // 0x1F0000 lies wholly above bit 15, where a 16-bit pixel has nothing.
                AsBitFields(s, 16, {0x1F0000, 0x3E0, 0x1F});
            }),
        Bad("os2_huffman_code_3", [](BmpRecipe& s) { AsOs2V2(s, 3, 1); }),
        Bad("os2_rle24_code_4", [](BmpRecipe& s) { AsOs2V2(s, 4, 24); }),
        Bad("core12_width_zero",
            [](BmpRecipe& s) {
                s.header = BmpHeader::Core12;
                s.width = 0;
            }),
        Bad("rle_data_ends_mid_picture",
            [](BmpRecipe& s) {
                // One end of line with a row still to come and no end-of-bitmap code, unlike the
                // good row that ends after its last row.
                s.compression = kRle8;
                s.pixels = {1, 1, 0, 0};
            }),
        Bad("rle_absolute_run_past_end_of_data",
            [](BmpRecipe& s) {
                // Announces six literal pixels and holds two.
                s.compression = kRle8;
                s.pixels = {0, 6, 1, 1};
            }),
        Bad("rle_delta_cut",
            [](BmpRecipe& s) {
                // A delta needs two bytes, across and up; just one is there.
                s.compression = kRle8;
                s.pixels = {0, 2, 1};
            }),
        Bad("rle_run_cut",
            [](BmpRecipe& s) {
                s.compression = kRle8;
                s.pixels = {2};
            }),
        Bad("rle_huge_picture_from_few_bytes",
            [](BmpRecipe& s) {
                s.compression = kRle8;
                // 900 million pixels is also over the pixel budget, yet the invalid-bitmap error
                // is expected, so too little data must be reported ahead of the size.
                s.width = s.height = 30000;
                s.pixels = {0, 1};
            }),
    };
}

class BadBmp : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadBmp, IsRefusedAsInvalidBitmap) {
    const std::string file = BuildBmp(GetParam().recipe);
    const ExactBytes bytes(file);
    EXPECT_EQ(MessageOf<InvalidBitmapError>([&] { DecodeBmp(bytes.View()); }), "ビットマップイメージが不正です");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BadBmp, ::testing::ValuesIn(BadCases()), RowName{});

// If Base() itself were refused, the bad rows would pass without testing their changes. The stored
// rows are R G and G R from the bottom, so top left and bottom right are both green.
TEST(BmpBase, TheBadRowsStartFromAValidFile) {
    const Raster r = DecodeBmp(BuildBmp(Base()));
    ASSERT_EQ(r.Width(), 2);
    EXPECT_EQ(r.Pixel(0, 0), 0xFF000000u | G);
    EXPECT_EQ(r.Pixel(1, 1), 0xFF000000u | G);
}

// 14 + 40 is the file header plus the info header; the empty input is covered too.
TEST(BmpShortInput, EveryLengthBelowTheHeadersIsRefused) {
    for (std::size_t n = 0; n < 14 + 40; ++n) {
        const ExactBytes bytes(BuildBmp(Base()).substr(0, n));
        EXPECT_THROW(DecodeBmp(bytes.View()), InvalidBitmapError) << n << " bytes";
    }
}

// Real pictures of one colour, as a paint program writes them: an 8K
// wallpaper reads, and a picture over the pixel budget is refused, naming
// its size, before any pixel is allocated (run-length data of a few
// megabytes can describe a gigabyte of pixels).
struct SizeCase {
    const char* name;
    BmpRecipe recipe;
    std::string refusal;  // empty: the picture reads
};

// Rows are padded to four bytes: 8192 pixels give 8223 / 32 = 256 words, so 1024 bytes. The data
// is complete and all zero, every pixel black, so size is the sole reason to refuse. Height must
// be positive, as a negative one would turn into a huge count.
BmpRecipe PlainOneBit(std::int32_t width, std::int32_t height) {
    const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    return Recipe(BmpHeader::Info40, width, height, 1, kRgb, {K, W},
                  std::vector<std::uint8_t>(stride * static_cast<std::size_t>(height)));
}

// The budget is 8192 * 8192 = 67108864 pixels. 7680 * 4320 = 33177600 fits; one more row of 8192
// is the closest case over it, tried both run-length coded and plain.
std::vector<SizeCase> SizeCases() {
    return {
        {"rle8_eight_k_wallpaper_7680x4320", OneColourRle8(7680, 4320, 0x336699), ""},
        {"rle8_one_row_over_8192_squared", OneColourRle8(8192, 8193, 0x336699),
         "画像が大きすぎます (8192 × 8193 ピクセル)。使える画像は 8192 × 8192 ピクセル分までです"},
        {"rle8_16384_squared_in_two_megabytes", OneColourRle8(16384, 16384, 0x336699),
         "画像が大きすぎます (16384 × 16384 ピクセル)。使える画像は 8192 × 8192 ピクセル分までです"},
        {"plain_1bit_one_row_over_8192_squared", PlainOneBit(8192, 8193),
         "画像が大きすぎます (8192 × 8193 ピクセル)。使える画像は 8192 × 8192 ピクセル分までです"},
    };
}

class BmpPictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BmpPictureSize, ReadsWithinThePixelBudgetAndIsRefusedBeyondIt) {
    const SizeCase& c = GetParam();
    const ExactBytes bytes(BuildBmp(c.recipe));
    if (c.refusal.empty()) {
        const Raster r = DecodeBmp(bytes.View());
        ASSERT_EQ(r.Width(), c.recipe.width);
        ASSERT_EQ(r.Height(), c.recipe.height);
        // Opposite corners stand in for comparing all 33 million pixels: together they show that
        // the first and last rows were filled.
        EXPECT_EQ(r.Pixel(0, 0), 0xFF000000u | c.recipe.palette[0]);
        EXPECT_EQ(r.Pixel(r.Width() - 1, r.Height() - 1), 0xFF000000u | c.recipe.palette[0]);
        return;
    }
    EXPECT_EQ(MessageOf<PictureTooLargeError>([&] { DecodeBmp(bytes.View()); }), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpPictureSize, ::testing::ValuesIn(SizeCases()), RowName{});

}  // namespace
}  // namespace zv::test
