#include <gtest/gtest.h>

#include <filesystem>

#include "CalendarFixture.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "tests/settings/OptionSamples.h"
#include "tests/support/ErrorMessage.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// The settings of a state that has just been created (all zeros), in a
// fresh base directory.
class SettingsOfTheState : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        // FormCreate is not run in these tests, so the base directory has to be set by hand before
        // a load or save. File names are appended to it directly ("Wall.jpg"), so the text must
        // end with a separator.
        state.BaseDir = folder.Dir();
    }
    std::string OptionPath() const { return folder.PathOf(kOptionFileName); }

    // Distinct from the defaults on every line, with pictures in the base folder.
    std::vector<std::string> Sample() const {
        std::vector<std::string> lines = SampleOptionLines();
        lines[31] = folder.PathOf("w.bmp");
        lines[32] = folder.PathOf("p.bmp");
        return lines;
    }
};

// An absent file is no error, unlike one that exists but cannot be opened.
TEST_F(SettingsOfTheState, WithoutAFileTheDefaultsApply) {
    state.LoadOptions();
    EXPECT_EQ(state.HolidayFlags, (std::array<std::uint8_t, 7>{1, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(state.SlotOffset1, 0);
    EXPECT_EQ(state.SlotOffset2, 1);
    EXPECT_EQ(state.CalendarX, 15);
    EXPECT_EQ(state.CalendarY, 20);
    EXPECT_EQ(state.Label2State.Top, 265);
    EXPECT_EQ(state.Label1State.FontColor, 16777215);
    EXPECT_TRUE(state.Label1State.Transparent);
    EXPECT_EQ(state.WallFileName, folder.Dir() + "Wall.jpg");
    EXPECT_EQ(state.PanelFileName, folder.Dir() + "Panel.bmp");
    EXPECT_EQ(state.KeepDays, 30);
    EXPECT_EQ(controls.Log, (Lines{"label1", "label2"}));  // the window is not placed
    // The hints are derived from the slot offsets: 0 names today and 1 names tomorrow.
    EXPECT_EQ(controls.Labels[1].Hint, Sjis("今日の予定"));
    EXPECT_EQ(controls.Labels[2].Hint, Sjis("明日の予定"));
    EXPECT_EQ(controls.Labels[2].Top, 265);
}

TEST_F(SettingsOfTheState, AFileReachesTheStateTheLabelsAndTheWindow) {
    WriteLines(OptionPath(), Sample());
    state.LoadOptions();
    EXPECT_EQ(state.HolidayFlags, (std::array<std::uint8_t, 7>{0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(state.SlotOffset1, -3);
    EXPECT_EQ(state.CalendarY, 55);
    EXPECT_EQ(state.KeepDays, 45);
    EXPECT_EQ(state.WallFileName, folder.PathOf("w.bmp"));
    EXPECT_EQ(controls.Left, 120);
    EXPECT_EQ(controls.Top, 80);
    EXPECT_EQ(controls.Labels[1].FontName, Sjis("ＭＳ Ｐ明朝"));
    // Colours can be negative, so the line has to be read as a signed 32-bit number.
    EXPECT_EQ(controls.Labels[1].Color, -2147483633);
    EXPECT_FALSE(controls.Labels[1].Transparent);
    EXPECT_EQ(controls.Labels[2].FontColor, 65280);
    // Other offsets are counted in days: -3 gives "3 days ago" and 5 gives "5 days later", the
    // sign choosing the wording.
    EXPECT_EQ(controls.Labels[1].Hint, Sjis("3日前の予定"));
    EXPECT_EQ(controls.Labels[2].Hint, Sjis("5日後の予定"));
}

TEST_F(SettingsOfTheState, LoadingThenSavingWritesTheSameLinesButTheWindowPosition) {
    WriteLines(OptionPath(), Sample());
    state.LoadOptions();
    controls.Left = -7;  // the user moved the window
    controls.Top = 333;
    state.SaveOptions();
    std::vector<std::string> expected = Sample();
    expected[9] = "-7";
    expected[10] = "333";
    EXPECT_EQ(ReadLineFile(OptionPath()), expected);
}

TEST_F(SettingsOfTheState, AShortFileLeavesTheUnreadValuesAtTheirDefaults) {
    std::vector<std::string> lines = Sample();
    lines.resize(20);
    WriteLines(OptionPath(), lines);
    EXPECT_EQ(MessageOf<ListIndexError>([&] { state.LoadOptions(); }), "リストのインデックスが範囲を超えています (20)");
    // Read: up to label 1's transparency.
    EXPECT_EQ(state.SlotOffset2, 5);
    EXPECT_EQ(state.CalendarX, 40);
    EXPECT_EQ(state.Label1State.FontColor, 255);
    EXPECT_EQ(controls.Left, 120);
    // Not reached: the defaults, not the zeros of a new state.
    EXPECT_EQ(state.KeepDays, 30);
    EXPECT_EQ(state.WallFileName, folder.Dir() + "Wall.jpg");
    EXPECT_EQ(state.PanelFileName, folder.Dir() + "Panel.bmp");
    EXPECT_TRUE(state.Label1State.Transparent);
    EXPECT_EQ(state.Label2State.Width, 220);
    EXPECT_EQ(controls.Labels[2].Height, 40);
    EXPECT_EQ(controls.Labels[2].Hint, Sjis("5日後の予定"));

    // So the next save keeps the plans and the pictures.
    state.SaveOptions();
    const auto saved = ReadLineFile(OptionPath());
    EXPECT_EQ(saved[31], folder.Dir() + "Wall.jpg");
    EXPECT_EQ(saved[33], "30");
}

// Zero lines still count as a settings file, so the very first read fails on its index. The window
// keeps the position it had before the load.
TEST_F(SettingsOfTheState, AnEmptyFileAppliesNothingButTheDefaults) {
    WriteLines(OptionPath(), {});
    EXPECT_THROW(state.LoadOptions(), ListIndexError);
    EXPECT_EQ(state.HolidayFlags, (std::array<std::uint8_t, 7>{1, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(state.KeepDays, 30);
    EXPECT_EQ(controls.Left, 204);
}

TEST_F(SettingsOfTheState, ABadNumberStopsTheReadingThere) {
    std::vector<std::string> lines = Sample();
    lines[11] = "15a";
    WriteLines(OptionPath(), lines);
    EXPECT_EQ(MessageOf<ConversionError>([&] { state.LoadOptions(); }), "'15a' は整数ではありません");
    EXPECT_EQ(state.SlotOffset1, -3);
    EXPECT_EQ(controls.Left, 120);
    EXPECT_EQ(controls.Top, 80);
    EXPECT_EQ(state.CalendarX, 15);
    EXPECT_EQ(state.CalendarY, 20);
    EXPECT_EQ(state.Label1State.Left, 10);
}

// One day back has its own word instead of "1 day ago", and the special wording must not change
// the number that is saved.
TEST_F(SettingsOfTheState, AnOffsetOfMinusOneNamesYesterday) {
    std::vector<std::string> lines = Sample();
    lines[7] = "-1";
    WriteLines(OptionPath(), lines);
    state.LoadOptions();
    EXPECT_EQ(controls.Labels[1].Hint, Sjis("昨日の予定"));
    state.SaveOptions();
    EXPECT_EQ(ReadLineFile(OptionPath())[7], "-1");
}

// An empty font name in the file means "no change": the default face stays, and the next save
// writes that face in place of the empty line.
TEST_F(SettingsOfTheState, AnEmptyFaceNameKeepsTheFace) {
    std::vector<std::string> lines = Sample();
    lines[17] = "";
    WriteLines(OptionPath(), lines);
    state.LoadOptions();
    EXPECT_EQ(state.Label1State.FontName, Sjis("ＭＳ Ｐゴシック"));
    state.SaveOptions();
    EXPECT_EQ(ReadLineFile(OptionPath())[17], Sjis("ＭＳ Ｐゴシック"));
}

TEST_F(SettingsOfTheState, AFileThatCannotBeOpenedLeavesTheDefaults) {
    fs::create_directory(OptionPath());
    EXPECT_EQ(MessageOf<FileOpenError>([&] { state.LoadOptions(); }), "ファイル " + OptionPath() + " は開けません");
    EXPECT_EQ(state.KeepDays, 30);
    EXPECT_EQ(state.CalendarX, 15);
}

// The defaults cover positions, sizes and colours, but not italic, bold or the caption. Both
// labels are still updated, and the log shows no placing of the window.
TEST_F(SettingsOfTheState, DefaultsLeaveTheWindowAndTheLabelStyleAlone) {
    state.Label1State.Italic = true;
    state.Label2State.Bold = true;
    state.Label2State.Caption = "shown";
    state.DefaultOptions();
    EXPECT_TRUE(state.Label1State.Italic);
    EXPECT_TRUE(state.Label2State.Bold);
    EXPECT_EQ(state.Label2State.Caption, "shown");
    EXPECT_EQ(controls.Log, (Lines{"label1", "label2"}));
}

TEST_F(SettingsOfTheState, ASaveThatCannotCreateTheFileWritesNothing) {
    state.LoadOptions();
    state.BaseDir = folder.Dir() + "missing/";
    EXPECT_EQ(MessageOf<FileCreateError>([&] { state.SaveOptions(); }),
              "ファイル " + folder.Dir() + "missing/Option.dat を作成できません");
    EXPECT_FALSE(fs::exists(folder.PathOf("missing")));

    state.BaseDir = folder.Dir();
    fs::create_directory(OptionPath());
    EXPECT_THROW(state.SaveOptions(), FileCreateError);
    EXPECT_TRUE(fs::is_directory(OptionPath()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Dir()), fs::directory_iterator()), 1);
}

TEST_F(SettingsOfTheState, ReadsAndWritesOneAndTheSameFile) {
    state.LoadOptions();
    state.KeepDays = 12;
    state.SaveOptions();
    EXPECT_TRUE(fs::exists(OptionPath()));
    // Tells the two spellings apart only where file names are case-sensitive.
    EXPECT_FALSE(fs::exists(folder.PathOf("Option.Dat")));
    // A second state starts without the 12 in memory, so finding it there proves that it came from
    // the file.
    TCalendarState again(controls);
    again.BaseDir = folder.Dir();
    again.LoadOptions();
    EXPECT_EQ(again.KeepDays, 12);
}

}  // namespace
}  // namespace zv::test
