// The user's files survive what start-up could not read, damage it could not
// keep, and folder names the settings file cannot hold as a line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CalendarFixture.h"
#include "platform/texts/Errors.h"
#include "platform/texts/NumberText.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// A Plan.txt that start-up could not read (another program held it) stops
// the start before Option.dat. Neither file may be written after that: not
// by the settings dialog (even cancelled), not by the entry dialog's close.
TEST_F(CalendarFixture, FilesThatAStoppedStartNeverReadAreNeverWritten) {
    OptionValues mine = DefaultOptionValues(folder.Dir());
    mine.KeepDays = 365;
    WriteOptionFile(folder.PathOf(kOptionFileName), mine);
    WriteBytes(folder.PathOf("Plan.txt"), "not read at start\r\n");
    const std::string optionsBefore = ReadBytes(folder.PathOf(kOptionFileName));
    {
        const int fd = ::open(folder.PathOf("Plan.txt").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        EXPECT_THROW(state.FormCreate(), FileOpenError);
        ::close(fd);
    }
    EXPECT_EQ(state.KeepDays, 30) << "the built-in value, not the user's";

    state.AfterSettingsDialog();
    state.AfterEntryDialog();
    state.FormClose();
    EXPECT_EQ(ReadBytes(folder.PathOf(kOptionFileName)), optionsBefore);
    EXPECT_EQ(ReadBytes(folder.PathOf("Plan.txt")), "not read at start\r\n");
}

// Everything from a NUL on is left out by the reading; before the first save
// drops it, the whole old file is kept beside and the user told once.
TEST_F(CalendarFixture, APlanFileWithANulIsKeptBesideBeforeTheFirstSave) {
    const std::string damaged = Day(2024, 6, 12) + ":0:a:\r\n" + std::string(1, '\0') + "lost bytes\r\n";
    WriteBytes(folder.PathOf("Plan.txt"), damaged);
    Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    EXPECT_EQ(state.Plans().Items(), (Lines{Day(2024, 6, 12) + ":0:a:"}));

    state.AfterEntryDialog();
    Lines copies;
    for (const auto& entry : fs::directory_iterator(folder.Dir()))
        if (entry.path().filename().string().rfind("Plan.txt.damaged-", 0) == 0) copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), damaged);
    EXPECT_EQ(controls.Log.front(), "damaged kept " + copies[0]);
    EXPECT_EQ(ReadBytes(folder.PathOf("Plan.txt")), Day(2024, 6, 12) + ":0:a:\r\n");

    controls.Log.clear();
    state.AfterEntryDialog();
    EXPECT_EQ(controls.Log.front(), "caption 2024年6月12日") << "told once";
}

// A base folder whose name holds a line break: Option.dat keeps the picture
// files by their bare names (looked up in the current folder, the base
// folder), so the next start finds them.
TEST_F(CalendarFixture, PicturesInAFolderNamedWithALineBreakSurviveTheSettingsFile) {
    const fs::path odd = fs::path(folder.Dir()) / "my\ncalendar\r";
    fs::create_directory(odd);
    fs::current_path(odd);
    WriteJpeg((odd / "Wall.jpg").string(), 240, 313, 0x203040);
    WriteBmp((odd / "Panel.bmp").string(), NoiseRaster(960, 90, 1));

    state.FormCreate();
    EXPECT_EQ(state.WallFileName, odd.string() + "/Wall.jpg");
    state.FormClose();
    const Lines saved = ReadLineFile((odd / kOptionFileName).string());
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(kOptionLineCount));
    EXPECT_EQ(saved[31], "Wall.jpg");
    EXPECT_EQ(saved[32], "Panel.bmp");

    FakeControls again;
    TCalendarState restarted{again};
    EXPECT_NO_THROW(restarted.FormCreate());
    EXPECT_EQ(restarted.CellWidth, 30);

    // A picture chosen outside the base folder whose path holds a line break
    // cannot be stored: the line as it was stays.
    restarted.PanelFileName = folder.Dir() + "elsewhere\n.bmp";
    restarted.SaveOptions();
    EXPECT_EQ(ReadLineFile((odd / kOptionFileName).string())[32], "Panel.bmp");
    fs::current_path(folder.Dir());
}

}  // namespace
}  // namespace zv::test
