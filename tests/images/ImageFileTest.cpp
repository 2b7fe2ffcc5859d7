// Reading pictures from files: the bytes of a real file in a temporary
// folder, and the open error naming the path when there is no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BmpBuilder.h"
#include "platform/images/BmpReader.h"
#include "platform/images/JpegDecoder.h"
#include "platform/texts/Errors.h"

namespace zv {
namespace {

class ImageFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zv-images-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path dir_;
};

TEST_F(ImageFile, BmpIsReadFromItsFile) {
    test::BmpRecipe recipe;
    recipe.width = 1;
    recipe.height = 1;
    recipe.bitCount = 24;
    recipe.pixels = {0x56, 0x34, 0x12, 0};
    const Raster r = ReadBmpFile(Write("Panel.bmp", test::BuildBmp(recipe)));
    ASSERT_EQ(r.Width(), 1);
    EXPECT_EQ(r.Pixel(0, 0), 0xFF123456u);
}

TEST_F(ImageFile, MissingFilesRaiseTheOpenErrorWithThePath) {
    const std::string path = (dir_ / "Wall.jpg").string();
    try {
        ReadJpegFile(path);
        FAIL() << "read a missing file";
    } catch (const FileOpenError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + path + " は開けません");
    }
    EXPECT_THROW(ReadBmpFile((dir_ / "Panel.bmp").string()), FileOpenError);
}

TEST_F(ImageFile, JpegFileWithTextInsideIsAJpegError) {
    EXPECT_THROW(ReadJpegFile(Write("Wall.jpg", "not a picture")), JpegError);
    EXPECT_THROW(ReadBmpFile(Write("Panel.bmp", "not a picture")), InvalidBitmapError);
}

}  // namespace
}  // namespace zv
