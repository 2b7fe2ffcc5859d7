/*
 * Writes option values to real files in a temporary folder and reads them back, comparing exact
 * bytes as well as values. It also checks that a failed open or create changes neither the values
 * nor the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/texts/Errors.h"
#include "settings/OptionFile.h"
#include "tests/settings/OptionSamples.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

class OptionFile : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so no test sees another's files.
    TempFolder folder;
};

TEST_F(OptionFile, IsWrittenAsThirtyFourCrLfLinesAndReadBack) {
    const std::string path = folder.PathOf(kOptionFileName);
    OptionValues values = DefaultOptionValues("/b/");
    ReadOptionLines(SampleOptionLines(), values);
    WriteOptionFile(path, values);

    std::string expected;
    for (const auto& line : SampleOptionLines()) expected += line + "\r\n";
    EXPECT_EQ(ReadBytes(path), expected);

    // Another base directory gives different default paths, so equality shows that the paths came
    // from the file.
    OptionValues again = DefaultOptionValues("/elsewhere/");
    ReadOptionFile(path, again);
    EXPECT_EQ(again, values);
}

TEST_F(OptionFile, WithNationalHolidaysOnIsThirtyFiveLinesAndReadsBack) {
    const std::string path = folder.PathOf(kOptionFileName);
    OptionValues values = DefaultOptionValues("/b/");
    ReadOptionLines(SampleOptionLines(), values);
    values.NationalHolidays = true;
    WriteOptionFile(path, values);

    // The first 34 lines stay as they are when the holidays are on; the flag just adds a last
    // line.
    std::string expected;
    for (const auto& line : SampleOptionLines()) expected += line + "\r\n";
    EXPECT_EQ(ReadBytes(path), expected + "1\r\n");

    OptionValues again = DefaultOptionValues("/elsewhere/");
    ReadOptionFile(path, again);
    EXPECT_EQ(again, values);
}

TEST_F(OptionFile, AFileThatCannotBeReadIsAnOpenErrorWithNothingApplied) {
    const std::string path = folder.PathOf("absent.dat");
    OptionValues values = DefaultOptionValues("/b/");
    EXPECT_EQ(MessageOf<FileOpenError>([&] { ReadOptionFile(path, values); }), "ファイル " + path + " は開けません");
    EXPECT_EQ(values, DefaultOptionValues("/b/"));
}

TEST_F(OptionFile, AFileThatCannotBeCreatedIsRefusedAndNothingIsWritten) {
    // Opening a directory for writing fails whatever its permissions are, so the error does not
    // depend on the user running the test.
    fs::create_directory(folder.PathOf(kOptionFileName));  // a folder where the file should go
    const std::string path = folder.PathOf(kOptionFileName);
    EXPECT_EQ(MessageOf<FileCreateError>([&] { WriteOptionFile(path, DefaultOptionValues("/b/")); }),
              "ファイル " + path + " を作成できません");
    EXPECT_TRUE(fs::is_directory(path));
    // A leftover partial or temporary file would show up as a second name here.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{kOptionFileName});
}

}  // namespace
}  // namespace zv::test
