// The bitmap writer against Qt's reader, on sizes whose rows need padding.

#include "tools/samplemaker/BmpFile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <string>

#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

std::uint32_t U32At(const std::string& b, size_t at) {
    // Reads four bytes, lowest first. Each goes through uint8_t because a plain char may be
    // signed, and a byte of 0x80 or more would then set the higher bits too. The caller must make
    // sure that at + 3 is inside the string.
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

QImage Pattern(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    // The three channels step by different factors, so in the larger sizes swapped channels, rows
    // or columns change the picture.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x + y) * 53 % 256));
    return picture;
}

struct SizeRow {
    const char* name;
    int width, height;
    // Three bytes per pixel, rounded up to a multiple of four: 5 pixels take 15 bytes and are
    // stored as 16.
    std::uint32_t rowBytes;
};

class BmpSize : public testing::TestWithParam<SizeRow> {};

TEST_P(BmpSize, HeadersAndPixelsReadBackExactly) {
    const SizeRow row = GetParam();
    const QImage picture = Pattern(row.width, row.height);
    const std::string bytes = EncodeBmp24(picture);

    // Stops the test on a wrong length, because the header reads below index straight into the
    // string. For 5 by 3 pixels this is 54 + 16 * 3 = 102.
    ASSERT_EQ(bytes.size(), 54u + row.rowBytes * row.height);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(U32At(bytes, 2), bytes.size());
    EXPECT_EQ(U32At(bytes, 10), 54u);
    EXPECT_EQ(U32At(bytes, 14), 40u);
    EXPECT_EQ(U32At(bytes, 18), std::uint32_t(row.width));
    EXPECT_EQ(U32At(bytes, 22), std::uint32_t(row.height));
    EXPECT_EQ(U32At(bytes, 34), row.rowBytes * row.height);

    QImage back = QImage::fromData(QByteArray::fromStdString(bytes), "BMP");
    ASSERT_FALSE(back.isNull());
    // pixel() values include alpha, so both pictures need the same format before they are
    // compared.
    back = back.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), picture.size());
    for (int y = 0; y < row.height; ++y)
        for (int x = 0; x < row.width; ++x) ASSERT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpSize,
                         testing::Values(SizeRow{"OnePixelPadsThree", 1, 1, 4}, SizeRow{"ThreeWidePadsThree", 3, 2, 12},
                                         SizeRow{"FiveWidePadsOne", 5, 3, 16}, SizeRow{"FourWideNoPadding", 4, 1, 12},
                                         SizeRow{"PanelSheetSize", 960, 90, 2880}),
                         RowName{});

TEST(BmpFile, RowsAreStoredBottomUpAsBlueGreenRed) {
    QImage picture(1, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0x11, 0x22, 0x33));  // top
    picture.setPixel(0, 1, qRgb(0xAA, 0xBB, 0xCC));  // bottom
    const std::string bytes = EncodeBmp24(picture);
    ASSERT_EQ(bytes.size(), 54u + 2 * 4);
    // The length is passed because the padding byte is zero, and a string built from the bare
    // literal would end before it. The bottom row comes first, at 54, and the top row follows at
    // 58.
    EXPECT_EQ(bytes.substr(54, 4), std::string("\xCC\xBB\xAA\0", 4));
    EXPECT_EQ(bytes.substr(58, 4), std::string("\x33\x22\x11\0", 4));
}

TEST(BmpFile, AnEmptyPictureGivesNoBytes) { EXPECT_TRUE(EncodeBmp24(QImage()).empty()); }

}  // namespace
}  // namespace zv::test
