// Folders carried over from Windows: file names in another letter case, and
// picture paths stored as Windows paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CalendarFixture.h"
#include "platform/texts/Errors.h"
#include "platform/texts/NumberText.h"

namespace zv::test {
namespace {

using test::PrintTo;

namespace fs = std::filesystem;

// Matches the day the fixture pins as today, so plans that start with it are due on the current
// day.
std::string Today() { return Day(2024, 6, 12); }

struct NamesRow {
    std::string name;
    std::string plan, options, wall, panel;  // the names the folder holds them under
    // Compared as a whole list, so an extra file fails the test as much as a missing one.
    Lines afterClose;                        // the folder's names after a dialog and the close
};

class CarriedOverNames : public CalendarFixture, public ::testing::WithParamInterface<NamesRow> {};

// Each file is read under the name it has, and saved back under it.
TEST_P(CarriedOverNames, AreReadAndSavedUnderTheirOwnName) {
    const NamesRow& row = GetParam();
    WriteBmp(folder.PathOf(row.wall), SolidRaster(240, 313, 0));
    WriteBmp(folder.PathOf(row.panel), NoiseRaster(960, 90, 1));
    OptionValues values = DefaultOptionValues(folder.Dir());
    values.WallFileName = folder.PathOf("Wall.bmp");
    values.KeepDays = 200;
    WriteOptionFile(folder.PathOf(row.options), values);
    WriteLines(folder.PathOf(row.plan), {Today() + ":0:carried over:"});

    ASSERT_NO_THROW(state.FormCreate());
    EXPECT_EQ(state.Plans().Items(), (Lines{Today() + ":0:carried over:"}));
    EXPECT_EQ(state.KeepDays, 200);
    EXPECT_EQ(state.CellWidth, 30);

    state.Plans().Add(Today() + ":0:added:");
    state.AfterEntryDialog();
    state.FormClose();
    EXPECT_EQ(folder.Names(), row.afterClose);
    EXPECT_EQ(ReadLineFile(folder.PathOf(row.plan)).size(), 2u);
    OptionValues saved;
    ReadOptionFile(folder.PathOf(row.options), saved);
    EXPECT_EQ(saved.KeepDays, 200);
}

INSTANTIATE_TEST_SUITE_P(Folders, CarriedOverNames,
                         ::testing::Values(NamesRow{"Exact",
                                                    "Plan.txt",
                                                    "Option.dat",
                                                    "Wall.bmp",
                                                    "Panel.bmp",
                                                    {"Option.dat", "Panel.bmp", "Plan.txt", "Wall.bmp"}},
                                           NamesRow{"WrittenOnWindows",
                                                    "PLAN.TXT",
                                                    "Option.Dat",
                                                    "wall.BMP",
                                                    "PANEL.bmp",
                                                    {"Option.Dat", "PANEL.bmp", "PLAN.TXT", "wall.BMP"}}),
                         RowName{});

using CarriedOverFolder = CalendarFixture;

TEST_F(CarriedOverFolder, TwoCandidatesAreLikeNone) {
    WriteLines(folder.PathOf("PLAN.TXT"), {Today() + ":0:upper:"});
    WriteLines(folder.PathOf("plan.txt"), {Today() + ":0:lower:"});
    Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    EXPECT_EQ(state.Plans().Count(), 0);
    state.AfterEntryDialog();
    EXPECT_TRUE(fs::exists(folder.PathOf("Plan.txt")));
    EXPECT_EQ(ReadLineFile(folder.PathOf("PLAN.TXT")), (Lines{Today() + ":0:upper:"}));
}

// Lines 31 and 32 as the old program wrote them on Windows: the pictures of
// those names in the base folder stand in, and the lines stay as they were.
TEST_F(CarriedOverFolder, WindowsPicturePathsFindTheirNamesInTheBaseFolder) {
    const std::string wall = "C:\\Users\\me\\Calendar\\Wall.bmp";
    // The case differs from the Panel.bmp that Start writes, so the lookup must both drop the
    // Windows folders and ignore case.
    const std::string panel = "C:\\Users\\me\\Calendar\\panel.BMP";
    // The edit runs after Start has set its own wallpaper path and before the option file is
    // written, so FormCreate reads these Windows paths.
    Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1), [&](OptionValues& values) {
        values.WallFileName = wall;
        values.PanelFileName = panel;
    });
    // The width of 240 comes from the wallpaper and the cell width of 30 from the panel, so the
    // two checks cover both pictures.
    EXPECT_EQ(state.BufferBitmap.Width(), 240);
    EXPECT_EQ(state.CellWidth, 30);
    state.FormClose();
    const Lines saved = ReadLineFile(folder.PathOf(kOptionFileName));
    EXPECT_EQ(saved[31], wall);
    EXPECT_EQ(saved[32], panel);
}

TEST_F(CarriedOverFolder, AWindowsPathWithoutSuchAFileHereIsTheOpenErrorOfThePathAsStored) {
    const std::string wall = "C:\\Calendar\\Missing.bmp";
    // The error leaves FormCreate through Start. It is caught by hand because its text is checked
    // too, and reaching FAIL means that nothing was thrown.
    try {
        Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1),
              [&](OptionValues& values) { values.WallFileName = wall; });
        FAIL() << "started";
    } catch (const FileOpenError& error) {
        // The message must quote the full stored path, not a name looked for in the base folder.
        EXPECT_EQ(error.Message(), "ファイル " + wall + " は開けません");
    }
}

}  // namespace
}  // namespace zv::test
