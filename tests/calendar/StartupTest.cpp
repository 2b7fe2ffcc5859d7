#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CalendarFixture.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/NumberText.h"
#include "tests/support/ErrorMessage.h"

namespace zv::test {
namespace {

using test::PrintTo;

namespace fs = std::filesystem;

// What another program does: a line added at the end, in place.
void AppendLine(const std::string& path, const std::string& line) {
    std::ofstream(path, std::ios::binary | std::ios::app) << line << "\r\n";
}

TEST_F(CalendarFixture, StartsWithTheDefaultsWhenOnlyThePicturesExist) {
    WriteJpeg(folder.PathOf("Wall.jpg"), 240, 313, 0x204060);
    WriteBmp(folder.PathOf("Panel.bmp"), NoiseRaster(960, 90, 1));
    state.FormCreate();

    EXPECT_EQ(state.BaseDir, fs::current_path().string() + "/");
    EXPECT_EQ(state.Plans().Count(), 0);
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 6, 12));
    EXPECT_EQ(state.WallFileName, state.BaseDir + "Wall.jpg");
    EXPECT_EQ(state.KeepDays, 30);
    EXPECT_EQ(state.CellWidth, 30);
    EXPECT_EQ(state.CellHeight, 30);
    EXPECT_EQ(state.BufferBitmap.Width(), 240);
    EXPECT_EQ(state.BufferBitmap.Height(), 313);
    EXPECT_EQ(state.InfoCreated, 0);
    // No settings file: the window is left where the system puts it.
    EXPECT_EQ(controls.Log,
              (Lines{"label1", "label2", "client 240x313", "caption 2024年6月12日", "picture", "text1 ", "text2 "}));
    EXPECT_EQ(controls.Labels[1].Hint, Sjis("今日の予定"));
    EXPECT_EQ(controls.Labels[2].Hint, Sjis("明日の予定"));
    EXPECT_EQ(controls.Picture.Width(), 240);
}

TEST_F(CalendarFixture, LoadsThePlanFileAsItIsAndShowsTodaysPlans) {
    WriteLines(folder.PathOf("Plan.txt"),
               {Day(2024, 6, 20) + ":0:later:", Day(2024, 6, 12) + ":0:today:", Day(2024, 6, 14) + ":2:soon:"});
    Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    ASSERT_EQ(state.Plans().Count(), 3);
    EXPECT_EQ(state.Plans().Get(0), Day(2024, 6, 20) + ":0:later:");  // not sorted at start
    EXPECT_EQ(controls.Labels[1].Caption, "today");
    EXPECT_EQ(controls.Labels[2].Caption, "soon" + Sjis(" 残り1日"));
}

TEST_F(CalendarFixture, AMissingWallpaperStopsTheStartWithOneError) {
    WriteBmp(folder.PathOf("Panel.bmp"), NoiseRaster(960, 90, 1));
    const std::string wall = fs::current_path().string() + "/Wall.jpg";
    EXPECT_EQ(MessageOf<FileOpenError>([&] { state.FormCreate(); }), "ファイル " + wall + " は開けません");
    EXPECT_EQ(state.CellWidth, 0);
    EXPECT_EQ(state.CellHeight, 0);
    EXPECT_EQ(state.WallWidth, 0);
    EXPECT_EQ(controls.Log, (Lines{"label1", "label2"}));  // no sizes, no refresh

    // Clicks on the picture do nothing; the menu's refresh still sets caption and slots.
    controls.Log.clear();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{239, 0}, std::pair{20, 25}}) {
        state.ImageFrontMouseDown(x, y);
        state.ImageFrontMouseMove(x, y);
        state.ImageFrontDblClick();
    }
    EXPECT_TRUE(controls.Log.empty());
    state.N2Click();
    EXPECT_EQ(controls.Log, (Lines{"caption 2024年7月12日", "picture", "text1 ", "text2 "}));
    EXPECT_TRUE(controls.Picture.Empty());
}

TEST_F(CalendarFixture, AMissingPanelSheetStopsTheStartAfterTheWallpaper) {
    WriteJpeg(folder.PathOf("Wall.jpg"), 64, 48, 0x808080);
    EXPECT_THROW(state.FormCreate(), FileOpenError);
    EXPECT_EQ(state.WallWidth, 64);
    EXPECT_TRUE(state.BufferBitmap.Empty());
    EXPECT_EQ(state.CellWidth, 0);
    EXPECT_EQ(controls.ClientWidth, 0);
}

TEST_F(CalendarFixture, ABadSettingsLineStopsTheStartBeforeThePictures) {
    WriteJpeg(folder.PathOf("Wall.jpg"), 64, 48, 0x808080);
    WriteBmp(folder.PathOf("Panel.bmp"), NoiseRaster(960, 90, 1));
    std::vector<std::string> lines = WriteOptionLines(DefaultOptionValues(fs::current_path().string() + "/"));
    lines[11] = "15a";
    WriteLines(folder.PathOf(kOptionFileName), lines);
    EXPECT_THROW(state.FormCreate(), ConversionError);
    EXPECT_EQ(state.WallWidth, 0);
    EXPECT_EQ(state.CellWidth, 0);
    EXPECT_EQ(state.CalendarX, 15);
    EXPECT_EQ(controls.Left, 0);  // lines 9 and 10 were applied
}

enum class Content { Bmp, Jpeg };

// One wallpaper file: the name decides how it is read, the content is what it really holds. The
// two can disagree on purpose.
struct WallCase {
    const char* name;
    const char* file;  // relative to the base directory
    Content content;
    const char* error;  // nullptr: loads
};

class WallpaperFiles : public CalendarFixture, public testing::WithParamInterface<WallCase> {};

TEST_P(WallpaperFiles, AreReadByTheKindTheirNameGives) {
    const WallCase& c = GetParam();
    const std::string path = folder.PathOf(c.file);
    fs::create_directories(fs::path(path).parent_path());
    if (c.content == Content::Bmp)
        WriteBmp(path, SolidRaster(50, 40, 0x123456));
    else
        WriteJpeg(path, 50, 40, 0x123456);
    WriteBmp(folder.PathOf("Panel.bmp"), NoiseRaster(960, 90, 1));
    OptionValues values = DefaultOptionValues(folder.Dir());
    values.WallFileName = path;
    WriteOptionFile(folder.PathOf(kOptionFileName), values);

    if (c.error == nullptr) {
        state.FormCreate();
        EXPECT_EQ(state.WallWidth, 50);
        EXPECT_EQ(state.WallHeight, 40);
        return;
    }
    try {
        state.FormCreate();
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.Message().substr(0, std::string(c.error).size()), c.error);
    }
}

// "bmpx" passes as a bitmap and "bm" is too short to, so three letters are compared. In
// "pics.old/wall" the dot belongs to the folder, which leaves the file without an extension. The
// last two rows show that the content is not consulted to correct a misleading name.
INSTANTIATE_TEST_SUITE_P(
    Startup, WallpaperFiles,
    testing::Values(WallCase{"UpperCaseBmp", "Wall.BMP", Content::Bmp, nullptr},
                    WallCase{"BmpxIsABitmap", "a.bmpx", Content::Bmp, nullptr},
                    WallCase{"JpegExtension", "Wall.jpeg", Content::Jpeg, nullptr},
                    WallCase{"ShortBmIsJpeg", "Wall.bm", Content::Jpeg, nullptr},
                    WallCase{"DotInTheFolderOnly", "pics.old/wall", Content::Jpeg, nullptr},
                    WallCase{"PngHoldingABitmapIsReadAsJpeg", "Wall.png", Content::Bmp, "JPEG エラー #"},
                    WallCase{"BmpHoldingAJpegIsNoBitmap", "Wall.bmp", Content::Jpeg, "ビットマップイメージが不正です"}),
    RowName{});

TEST_F(CalendarFixture, AnUnreadableCurrentDirectoryMakesEveryFileAccessFail) {
    fs::create_directory("gone");
    fs::current_path("gone");
    fs::remove(fs::current_path());

    EXPECT_EQ(state.GetBaseDir(), "/dev/null/");
    EXPECT_EQ(controls.Caption, Sjis("エラー"));

    controls.Log.clear();
    EXPECT_EQ(MessageOf<FileOpenError>([&] { state.FormCreate(); }), "ファイル /dev/null/Wall.jpg は開けません");
    EXPECT_EQ(controls.Log, (Lines{"caption エラー", "label1", "label2"}));
    EXPECT_THROW(state.SaveOptions(), FileCreateError);
}

// Zero means that the path exists, whatever it is. A directory passes too, and so does an empty
// file; an empty path counts as missing.
TEST_F(CalendarFixture, FileMissingIsExistenceOnly) {
    state.BaseDir = folder.Dir();
    WriteLines(folder.PathOf("there.txt"), {});
    fs::create_directory(folder.PathOf("folder"));
    EXPECT_EQ(state.FileMissing(folder.PathOf("there.txt")), 0);
    EXPECT_EQ(state.FileMissing(folder.PathOf("folder")), 0);
    EXPECT_NE(state.FileMissing(folder.PathOf("absent.txt")), 0);
    EXPECT_NE(state.FileMissing(""), 0);
}

// ---- the refresh ----

TEST_F(CalendarFixture, ARefreshSetsCaptionPictureAndSlotsInThatOrder) {
    Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    state.Plans().Add(Day(2024, 12, 9) + ":0:a:");
    state.Plans().Add(Day(2024, 12, 10) + ":0:b:");
    state.Plans().Add(Day(2024, 12, 10) + ":0:c:");
    state.ShowDate(EncodeDate(2024, 12, 9));
    EXPECT_EQ(controls.Log, (Lines{"caption 2024年12月9日", "picture", "text1 a", "text2 b bold"}));
    EXPECT_EQ(state.SelectedYear, 2024);
    EXPECT_EQ(state.SelectedMonth, 12);
    EXPECT_EQ(state.SelectedDay, 9);
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 6, 12));  // the caller's to set
    EXPECT_EQ(state.DayGrid[0][0], 1);                       // 1 December 2024 is a Sunday
}

// A Plan.txt long enough to be made into lines after the first refresh:
// that refresh shows its slots from the file's bytes, and every line is
// there for whatever comes next, a save right after the start included.
TEST_F(CalendarFixture, ALongPlanFileShowsItsSlotsAndKeepsEveryLine) {
    std::vector<std::string> lines;
    for (int i = 0; i < 200000; ++i)
        lines.push_back(Day(2019, 1, 1 + i % 28) + ":0:old plan " + std::to_string(i) + ":");
    lines[7] = Day(2024, 6, 12) + ":0:today first:";
    lines[120000] = Day(2024, 6, 14) + ":2:soon:";
    lines.push_back(Day(2024, 6, 12) + ":0:today last:");
    WriteLines(folder.PathOf("Plan.txt"), lines);
    ASSERT_GE(std::filesystem::file_size(folder.PathOf("Plan.txt")), std::uintmax_t{4} << 20);

    Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    EXPECT_TRUE(state.PlansBeingSplit());
    EXPECT_EQ(state.SlotList1.Items(),
              (std::vector<std::string>{"today first", "soon" + Sjis(" 残り2日"), "today last"}));
    EXPECT_EQ(controls.Labels[2].Caption, "soon" + Sjis(" 残り1日"));
    EXPECT_EQ(state.Plans().Items(), lines);
    EXPECT_FALSE(state.PlansBeingSplit());

    state.Plans().Add(Day(2024, 6, 13) + ":0:typed:");
    EXPECT_TRUE(state.AfterEntryDialog());
    EXPECT_FALSE(state.PlanSavePending());
    const std::vector<std::string> saved = ReadLineFile(folder.PathOf("Plan.txt"));
    EXPECT_EQ(saved.size(), 4u) << "the old plans purged, today's, the soon one and the typed one kept";
    EXPECT_NE(std::find(saved.begin(), saved.end(), Day(2024, 6, 13) + ":0:typed:"), saved.end());
}

TEST_F(CalendarFixture, ASaveRightAfterALongStartWaitsForTheLines) {
    std::vector<std::string> lines;
    for (int i = 0; i < 200000; ++i) lines.push_back(Day(2024, 7, 1 + i % 28) + ":0:plan " + std::to_string(i) + ":");
    WriteLines(folder.PathOf("Plan.txt"), lines);
    Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    ASSERT_TRUE(state.PlansBeingSplit());
    // Another program adds a line before the first save: merged, not lost.
    AppendLine(folder.PathOf("Plan.txt"), Day(2024, 7, 2) + ":0:other:");
    state.Plans().Add(Day(2024, 7, 3) + ":0:mine:");
    EXPECT_TRUE(state.AfterEntryDialog());
    const std::vector<std::string> saved = ReadLineFile(folder.PathOf("Plan.txt"));
    EXPECT_EQ(saved.size(), lines.size() + 2);
    EXPECT_NE(std::find(saved.begin(), saved.end(), Day(2024, 7, 2) + ":0:other:"), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), Day(2024, 7, 3) + ":0:mine:"), saved.end());
}

TEST_F(CalendarFixture, ABadPlanLineStopsTheRefreshAfterTheSlotCollection) {
    const Raster wall = NoiseRaster(240, 313, 9);
    Start(wall, NoiseRaster(960, 90, 1));
    const auto gridBefore = state.DayGrid;
    const Raster pictureBefore = controls.Picture;
    state.Plans().Add(Day(2024, 9, 3) + ":0:first:");
    state.Plans().Add("45538a:0:broken:");
    state.Plans().Add(Day(2024, 9, 3) + ":0:never:");
    controls.Log.clear();

    EXPECT_THROW(state.ShowDate(EncodeDate(2024, 9, 3)), ConversionError);
    // The window shows BufferBitmap where it lies: it still holds the picture shown.
    EXPECT_TRUE(SamePixels(state.BufferBitmap, pictureBefore));
    ASSERT_EQ(state.SlotList1.Count(), 1);  // step 3 up to the bad line
    EXPECT_EQ(state.SlotList1.Get(0), "first");
    EXPECT_EQ(state.SelectedMonth, 6);
    EXPECT_EQ(state.SelectedDay, 12);
    EXPECT_EQ(state.DayGrid, gridBefore);
    EXPECT_TRUE(controls.Log.empty());
    EXPECT_TRUE(SamePixels(controls.Picture, pictureBefore));

    // A day pick has set its day and date before the refresh fails.
    EXPECT_THROW(state.ImageFrontMouseDown(15 + 4 * 30 + 1, 20 + 3 * 30 + 1), ConversionError);  // 20 June
    EXPECT_EQ(state.SelectedDay, 20);
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 6, 20));
    EXPECT_EQ(state.SelectedMonth, 6);
}

// Three plans on the 12th turn the bold on. Going to a day without plans clears the text but
// leaves the style alone.
TEST_F(CalendarFixture, AnEmptySlotAfterSeveralTextsKeepsItsBold) {
    WriteLines(folder.PathOf("Plan.txt"),
               {Day(2024, 6, 12) + ":0:a:", Day(2024, 6, 12) + ":0:b:", Day(2024, 6, 12) + ":0:c:"});
    Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    EXPECT_EQ(controls.Labels[1].Caption, "a");
    EXPECT_TRUE(controls.Labels[1].Bold);
    state.ImageFrontMouseDown(15 + 5 * 30 + 1, 20 + 2 * 30 + 1);  // 14 June
    ASSERT_EQ(state.SelectedDay, 14);
    EXPECT_EQ(controls.Labels[1].Caption, "");
    EXPECT_TRUE(controls.Labels[1].Bold);
}

// ---- shutdown ----

TEST_F(CalendarFixture, ClosingSavesTheSettingsFirstThenFreesEverything) {
    Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    state.Plans().Add("x");
    state.About1Click();
    controls.Left = 321;
    fs::remove(folder.PathOf(kOptionFileName));
    controls.Log.clear();

    state.FormClose();
    const auto lines = ReadLineFile(folder.PathOf(kOptionFileName));
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[9], "321");
    EXPECT_EQ(controls.Log, (Lines{"about free"}));
    EXPECT_EQ(controls.AboutWindows, 0);
    EXPECT_TRUE(state.BufferBitmap.Empty());
    EXPECT_EQ(state.WallWidth, 0);
    EXPECT_TRUE(state.PanelBitmap.Empty());
    EXPECT_EQ(state.Plans().Count(), 0);
    EXPECT_EQ(state.SlotList1.Count(), 0);
}

TEST_F(CalendarFixture, AClosingWhoseSaveFailsFreesNothing) {
    Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    state.Plans().Add("x");
    state.About1Click();
    fs::remove(folder.PathOf(kOptionFileName));
    fs::create_directory(folder.PathOf(kOptionFileName));
    controls.Log.clear();

    EXPECT_THROW(state.FormClose(), FileCreateError);
    EXPECT_TRUE(controls.Log.empty());
    EXPECT_EQ(controls.AboutWindows, 1);
    EXPECT_EQ(state.InfoCreated, 1);
    EXPECT_EQ(state.BufferBitmap.Width(), 240);
    EXPECT_EQ(state.Plans().Count(), 1);

    fs::remove(folder.PathOf(kOptionFileName));  // the next close goes through
    state.FormClose();
    EXPECT_EQ(controls.AboutWindows, 0);
}

// An unreadable Plan.txt stops the start before the settings are read; the
// user's Option.dat must survive the close, and the state must not hold zeros
// that a later save would write.
TEST_F(CalendarFixture, AStartStoppedBeforeTheSettingsLeavesTheSettingsFileAlone) {
    OptionValues mine = DefaultOptionValues(folder.Dir());
    mine.KeepDays = 200;
    mine.WallFileName = "/pictures/mine.jpg";
    WriteOptionFile(folder.PathOf(kOptionFileName), mine);
    const std::vector<std::string> before = ReadLineFile(folder.PathOf(kOptionFileName));
    // A directory named Plan.txt exists but cannot be opened, so the start ends before the
    // settings are read. The state then holds the defaults and not the user's 200 days.
    fs::create_directory(folder.PathOf("Plan.txt"));

    EXPECT_THROW(state.FormCreate(), FileOpenError);
    EXPECT_EQ(state.KeepDays, 30);
    EXPECT_EQ(state.HolidayFlags[0], 1);
    EXPECT_EQ(state.WallFileName, folder.PathOf("Wall.jpg"));

    // Saving now would put those defaults over the user's file, so a close after such a start
    // skips the save.
    state.FormClose();
    EXPECT_EQ(ReadLineFile(folder.PathOf(kOptionFileName)), before);
}

TEST_F(CalendarFixture, ASettingsFileThatCannotBeOpenedIsNotReplacedAtClose) {
    WriteJpeg(folder.PathOf("Wall.jpg"), 64, 48, 0x808080);
    WriteBmp(folder.PathOf("Panel.bmp"), NoiseRaster(960, 90, 1));
    fs::create_directory(folder.PathOf(kOptionFileName));  // exists, cannot be read as a file

    EXPECT_THROW(state.FormCreate(), FileOpenError);
    // Had the close tried to save, the directory in the file's place would have made it throw.
    EXPECT_NO_THROW(state.FormClose());
    EXPECT_TRUE(fs::is_directory(folder.PathOf(kOptionFileName)));
}

// The ban on saving after a stopped start covers the close alone. A finished settings dialog has
// shown the values to the user, so they are written although the file was not read before.
TEST_F(CalendarFixture, ASettingsDialogAfterAStoppedStartSavesWhatItShows) {
    fs::create_directory(folder.PathOf("Plan.txt"));
    EXPECT_THROW(state.FormCreate(), FileOpenError);
    fs::remove(folder.PathOf("Plan.txt"));

    state.AfterSettingsDialog();  // the user closed the settings dialog: that saves, defaults and all
    OptionValues saved = DefaultOptionValues(folder.Dir());
    ReadOptionFile(folder.PathOf(kOptionFileName), saved);
    EXPECT_EQ(saved.KeepDays, 30);
    EXPECT_EQ(saved.WallFileName, folder.PathOf("Wall.jpg"));
}

}  // namespace
}  // namespace zv::test
