// Reading pictures from files: the bytes of a real file in a temporary
// folder, and the open error naming the path when there is no file.

#include <gtest/gtest.h>

#include "platform/images/BmpReader.h"
#include "platform/images/JpegDecoder.h"
#include "platform/texts/Errors.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

class ImageFile : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_.PathOf(name);
        WriteBytes(path, bytes);
        return path;
    }
    TempFolder folder_;
};

TEST_F(ImageFile, BmpIsReadFromItsFile) {
    BmpRecipe recipe;
    recipe.width = 1;
    recipe.height = 1;
    recipe.bitCount = 24;
    recipe.pixels = {0x56, 0x34, 0x12, 0};
    const Raster r = ReadBmpFile(Write("Panel.bmp", BuildBmp(recipe)));
    ASSERT_EQ(r.Width(), 1);
    EXPECT_EQ(r.Pixel(0, 0), 0xFF123456u);
}

TEST_F(ImageFile, MissingFilesRaiseTheOpenErrorWithThePath) {
    const std::string path = folder_.PathOf("Wall.jpg");
    EXPECT_EQ(MessageOf<FileOpenError>([&] { ReadJpegFile(path); }), "ファイル " + path + " は開けません");
    EXPECT_THROW(ReadBmpFile(folder_.PathOf("Panel.bmp")), FileOpenError);
}

TEST_F(ImageFile, JpegFileWithTextInsideIsAJpegError) {
    EXPECT_THROW(ReadJpegFile(Write("Wall.jpg", "not a picture")), JpegError);
    EXPECT_THROW(ReadBmpFile(Write("Panel.bmp", "not a picture")), InvalidBitmapError);
}

}  // namespace
}  // namespace zv::test
