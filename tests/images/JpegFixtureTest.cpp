// JPEG files made here with the library's own encoder: colour and
// greyscale decoding, a file cut short (the library only warns), and files
// the library or our size check stops, each with its message code.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "ExactBytes.h"
#include "platform/images/JpegDecoder.h"
#include "platform/texts/Errors.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

// A smooth picture, so quality 100 keeps every sample within a few steps.
std::uint8_t Sample(int x, int y, int c) { return static_cast<std::uint8_t>((x * 7 + y * 3 + c * 80) % 256); }

std::string Encode(int width, int height, int components, int quality = 100) {
    return EncodeJpeg(width, height, Sample, {.components = components, .quality = quality, .fullChroma = true});
}

int Channel(std::uint32_t pixel, int c) { return static_cast<int>(pixel >> (16 - 8 * c) & 0xFF); }

TEST(JpegDecode, ColourComesOutAsRgbPixels) {
    const ExactBytes file(Encode(24, 16, 3));
    const Raster r = DecodeJpeg(file.View());
    ASSERT_EQ(r.Width(), 24);
    ASSERT_EQ(r.Height(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            EXPECT_EQ(r.Pixel(x, y) >> 24, 0xFFu);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(Channel(r.Pixel(x, y), c), Sample(x, y, c), 4) << x << "," << y;
        }
}

TEST(JpegDecode, GreyscaleGoesThroughThe236ColourQuantizer) {
    const ExactBytes file(Encode(256, 8, 1));
    const Raster r = DecodeJpeg(file.View());
    ASSERT_EQ(r.Width(), 256);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            const std::uint32_t p = r.Pixel(x, y);
            ASSERT_EQ(Channel(p, 0), Channel(p, 2));
            ASSERT_EQ(Channel(p, 1), Channel(p, 2));
            EXPECT_NEAR(Channel(p, 0), Sample(x, y, 0), 4);
            colours.insert(p);
        }
    // The ramp touches every level, so the quantizer's limit shows.
    EXPECT_GT(colours.size(), 200u);
    EXPECT_LE(colours.size(), 236u);
}

TEST(JpegDecode, FileCutShortGivesThePictureAsFarAsItDecodes) {
    const std::string whole = Encode(64, 64, 3);
    const ExactBytes cut(std::string_view(whole).substr(0, whole.size() * 2 / 3));
    const Raster r = DecodeJpeg(cut.View());
    ASSERT_EQ(r.Width(), 64);
    ASSERT_EQ(r.Height(), 64);
    for (int x = 0; x < 64; ++x)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(Channel(r.Pixel(x, 0), c), Sample(x, 0, c), 4);
}

// Frame header fields of the first SOF0 marker.
std::string WithFrame(std::string file, int precision, int height, int width) {
    const auto sof = file.find("\xFF\xC0");
    if (sof == std::string::npos) return file;
    file[sof + 4] = static_cast<char>(precision);
    file[sof + 5] = static_cast<char>(height >> 8);
    file[sof + 6] = static_cast<char>(height & 0xFF);
    file[sof + 7] = static_cast<char>(width >> 8);
    file[sof + 8] = static_cast<char>(width & 0xFF);
    return file;
}

struct ErrorCase {
    const char* name;
    std::string file;
    int code;
};

std::vector<ErrorCase> ErrorCases() {
    const std::string good = Encode(16, 16, 3);
    return {
        {"empty", "", JERR_INPUT_EMPTY},
        {"not_a_jpeg", "BM not a jpeg at all", JERR_NO_SOI},
        {"start_and_end_only", "\xFF\xD8\xFF\xD9", JERR_NO_IMAGE},
        {"headers_only", good.substr(0, good.find("\xFF\xDA")), JERR_SOF_NO_SOS},
        {"precision_12", WithFrame(good, 12, 16, 16), JERR_BAD_PRECISION},
        {"height_zero", WithFrame(good, 8, 0, 16), JERR_EMPTY_IMAGE},
        // A frame far larger than the data could ever fill.
        {"frame_of_a_billion_pixels", WithFrame(good, 8, 60000, 60000), JERR_IMAGE_TOO_BIG},
        {"frame_of_64_million_pixels_from_a_small_file", WithFrame(good, 8, 8000, 8000), JERR_IMAGE_TOO_BIG},
    };
}

class JpegErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(JpegErrors, BecomeJpegErrorWithTheMessageCode) {
    const ErrorCase& c = GetParam();
    const ExactBytes file(c.file);
    try {
        DecodeJpeg(file.View());
        FAIL() << "decoded";
    } catch (const JpegError& e) {
        EXPECT_EQ(e.Code(), c.code);
        EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(c.code));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JpegErrors, ::testing::ValuesIn(ErrorCases()), RowName{});

// Real pictures of one grey: an 8K wallpaper decodes, and a picture over the
// pixel budget is refused, naming its size, before any pixel is allocated
// (a flat picture of 16384 x 16384 takes 3 MB).
struct SizeCase {
    const char* name;
    int width, height;
    std::string refusal;  // empty: the picture decodes
};

class JpegPictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(JpegPictureSize, DecodesWithinThePixelBudgetAndIsRefusedBeyondIt) {
    const SizeCase& c = GetParam();
    const ExactBytes file(EncodeFlatJpeg(c.width, c.height, 0x80, {.components = 1}));
    if (c.refusal.empty()) {
        const Raster r = DecodeJpeg(file.View());
        ASSERT_EQ(r.Width(), c.width);
        ASSERT_EQ(r.Height(), c.height);
        EXPECT_NEAR(Channel(r.Pixel(c.width - 1, c.height - 1), 1), 0x80, 2);
        return;
    }
    EXPECT_EQ(MessageOf<PictureTooLargeError>([&] { DecodeJpeg(file.View()); }), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, JpegPictureSize,
    ::testing::Values(
        SizeCase{"eight_k_wallpaper_7680x4320", 7680, 4320, ""},
        SizeCase{"one_row_over_8192_squared", 8192, 8193,
                 "画像が大きすぎます (8192 × 8193 ピクセル)。使える画像は 8192 × 8192 ピクセル分までです"},
        SizeCase{"16384_squared_in_three_megabytes", 16384, 16384,
                 "画像が大きすぎます (16384 × 16384 ピクセル)。使える画像は 8192 × 8192 ピクセル分までです"}),
    RowName{});

// A real progressive picture with its own scans, then the last of them over
// and over, as a file built to keep a decoder busy repeats its scan script
// (30,000 scans of a flat 64 x 48 picture take 990 KB). Up to 100 scans
// decode; the 101st stops the decoding, long before the 30,000th, with the
// library's code for a scan where the picture should have ended.
struct ScanCase {
    const char* name;
    int scans;
    bool refused;
};

class JpegScans : public ::testing::TestWithParam<ScanCase> {};

TEST_P(JpegScans, AreTakenUpToOneHundred) {
    const ScanCase& c = GetParam();
    const std::string progressive = EncodeFlatJpeg(64, 48, 0x80, {.progressive = true});
    ASSERT_EQ(CountScans(progressive), 10);
    const std::string flood = WithScans(progressive, c.scans);
    ASSERT_EQ(CountScans(flood), c.scans);
    const ExactBytes file(flood);
    if (!c.refused) {
        const Raster r = DecodeJpeg(file.View());
        EXPECT_EQ(r.Width(), 64);
        EXPECT_EQ(r.Height(), 48);
        return;
    }
    try {
        DecodeJpeg(file.View());
        FAIL() << "decoded";
    } catch (const JpegError& e) {
        EXPECT_EQ(e.Code(), JERR_EOI_EXPECTED);
        EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(JERR_EOI_EXPECTED));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JpegScans,
                         ::testing::Values(ScanCase{"the_librarys_own_10", 10, false},
                                           ScanCase{"100_the_most_taken", 100, false},
                                           ScanCase{"101_one_too_many", 101, true},
                                           ScanCase{"30000_in_990_kilobytes", 30000, true}),
                         RowName{});

}  // namespace
}  // namespace zv::test
