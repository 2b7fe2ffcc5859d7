#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/texts/Errors.h"
#include "settings/OptionFile.h"
#include "OptionSamples.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class OptionFile : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zv-settings-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(OptionFile, IsWrittenAsThirtyFourCrLfLinesAndReadBack) {
    const std::string path = PathOf(kOptionFileName);
    OptionValues values = DefaultOptionValues("/b/");
    ReadOptionLines(test::SampleOptionLines(), values);
    WriteOptionFile(path, values);

    std::string expected;
    for (const auto& line : test::SampleOptionLines()) expected += line + "\r\n";
    EXPECT_EQ(Bytes(path), expected);

    OptionValues again = DefaultOptionValues("/elsewhere/");
    ReadOptionFile(path, again);
    EXPECT_EQ(again, values);
}

TEST_F(OptionFile, AFileThatCannotBeReadIsAnOpenErrorWithNothingApplied) {
    const std::string path = PathOf("absent.dat");
    OptionValues values = DefaultOptionValues("/b/");
    try {
        ReadOptionFile(path, values);
        FAIL() << "no error";
    } catch (const FileOpenError& error) {
        EXPECT_EQ(error.Message(), "ファイル " + path + " は開けません");
    }
    EXPECT_EQ(values, DefaultOptionValues("/b/"));
}

TEST_F(OptionFile, AFileThatCannotBeCreatedIsRefusedAndNothingIsWritten) {
    fs::create_directory(PathOf(kOptionFileName));  // a folder where the file should go
    const std::string path = PathOf(kOptionFileName);
    try {
        WriteOptionFile(path, DefaultOptionValues("/b/"));
        FAIL() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(error.Message(), "ファイル " + path + " を作成できません");
    }
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace zv
