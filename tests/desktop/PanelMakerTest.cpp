// Runs the built zv-panelmaker into temporary folders and reads what it made
// with the calendar's own bitmap reader: the sheet's size follows the cells
// asked for, every mask is pure black and white, every glyph is black where
// its mask lets the wallpaper through, and the colours asked for are there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/images/BmpReader.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

using test::PrintTo;

// The maker run in folder, as its current directory.
ProgramRun RunMaker(const QStringList& arguments, const TempFolder& folder) {
    // ZV_PANELMAKER has to be a macro that expands to a string literal, since QStringLiteral
    // builds its text at compile time. A relative output name in the arguments lands in folder.
    return RunProgram(QStringLiteral(ZV_PANELMAKER), arguments, folder.Dir());
}

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// Drops the top byte, so that a pixel compares equal to a plain 0xRRGGBB constant: 0xFF141C30
// becomes 0x141C30.
std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

// One run of the maker and what its sheet must hold. The fill and outline colours are looked for
// in the ordinary glyphs, holidayFill in the holiday glyphs, and tile in the last column, in both
// glyph rows at once.
struct SheetRow {
    const char* name;
    QStringList arguments;  // "OUT" stands for the output path
    int cellWidth, cellHeight;
    std::uint32_t fill, outline, holidayFill, tile;
};

class PanelMakerSheet : public testing::TestWithParam<SheetRow> {
protected:
    Raster Make() {
        QStringList arguments;
        // The argument is copied because replace() changes its string in place. The match is
        // case-sensitive, so "--output" and "--outline-color" pass through unchanged.
        for (const QString& argument : GetParam().arguments)
            arguments << QString(argument).replace(QLatin1String("OUT"), QtPath(Out()));
        const ProgramRun run = RunMaker(arguments, folder_);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed run the read is still tried.
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return ReadBmpFile(Out());
    }
    std::string Out() const { return folder_.PathOf("sheet.bmp"); }

    TempFolder folder_;
};

TEST_P(PanelMakerSheet, HasTheCellsAndColoursAskedForAndStampsCleanly) {
    const SheetRow& row = GetParam();
    const Raster sheet = Make();
    // Fatal, because the loops below compute pixel positions from these sizes. Cells of 40x24 give
    // a sheet of 1280x72: 31 day columns and one mark column, over a row of ordinary glyphs, a row
    // of holiday glyphs and a row of masks.
    ASSERT_EQ(sheet.Width(), 32 * row.cellWidth);
    ASSERT_EQ(sheet.Height(), 3 * row.cellHeight);

    // Turns a place within a cell into a place on the sheet: with 30x30 cells, column 2, cell row
    // 1, x 5, y 3 is sheet pixel (65, 33).
    const auto at = [&](int column, int cellRow, int x, int y) {
        return Rgb(sheet.Pixel(column * row.cellWidth + x, cellRow * row.cellHeight + y));
    };
    for (int column = 0; column < 32; ++column) {
        SCOPED_TRACE(testing::Message() << (column < 31 ? "day " : "mark column ") << column + 1);
        int cleared = 0, through = 0, fill = 0, outline = 0, holidayFill = 0, tile = 0;
        for (int y = 0; y < row.cellHeight; ++y) {
            for (int x = 0; x < row.cellWidth; ++x) {
                const std::uint32_t mask = at(column, 2, x, y);
                ASSERT_TRUE(mask == kBlack || mask == kWhite) << "mask pixel " << x << "," << y;
                if (mask == kWhite) {
                    ++through;
                    // The wallpaper shows here unchanged only if both glyphs are black.
                    ASSERT_EQ(at(column, 0, x, y), kBlack) << "ordinary glyph at " << x << "," << y;
                    ASSERT_EQ(at(column, 1, x, y), kBlack) << "holiday glyph at " << x << "," << y;
                    // Keeps the black surroundings out of the colour counts. Without this the row
                    // with a black tile would count them as tile.
                    continue;
                }
                ++cleared;
                // Each comparison adds 0 or 1. The match is exact, so a pixel shaded between two
                // colours counts for neither.
                fill += at(column, 0, x, y) == row.fill;
                outline += at(column, 0, x, y) == row.outline;
                holidayFill += at(column, 1, x, y) == row.holidayFill;
                // Both glyphs must have the tile's colour at the same pixel, so the mark has to
                // look alike on ordinary days and holidays.
                tile += at(column, 0, x, y) == row.tile && at(column, 1, x, y) == row.tile;
            }
        }
        // The limits below are shares of the cell's area in whole numbers. A 30x30 cell has 900
        // pixels: over 30 cleared and over 450 let through for a day, over 225 of tile for the
        // mark. A 16x40 cell has 640, giving 21, 320 and 160.
        const int cell = row.cellWidth * row.cellHeight;
        if (column < 31) {
            EXPECT_GT(cleared, cell / 30) << "the mask clears no number";
            EXPECT_GT(through, cell / 2) << "the wallpaper barely shows around the number";
            EXPECT_GT(fill, 0) << "no pixel of the number's colour";
            EXPECT_GT(outline, 0) << "no pixel of the rim's colour";
            EXPECT_GT(holidayFill, 0) << "no pixel of the holiday colour";
        } else {
            EXPECT_GT(tile, cell / 4) << "the mark has little of the tile's colour";
        }
    }
}

// Between them the rows cover a cell size as one number or as width x height, values after a space
// or an equals sign, colours by hex or by name (navy is 0x000080, lime 0x00FF00), and the output
// given bare or with --output. Options left out keep the colours of the Defaults row.
INSTANTIATE_TEST_SUITE_P(
    Options, PanelMakerSheet,
    testing::Values(
        SheetRow{"Defaults", {"OUT"}, 30, 30, 0xFFFFFF, 0x141C30, 0xFF5A5A, 0x183860},
        SheetRow{"OneNumberGivesSquareCells", {"--cell", "24", "OUT"}, 24, 24, 0xFFFFFF, 0x141C30, 0xFF5A5A, 0x183860},
        SheetRow{"WideCellsOtherFontAndColours",
                 {"--cell=40x24", "--font", "IPAGothic", "--color", "#ffff00", "--outline-color", "navy",
                  "--holiday-color", "lime", "--highlight-color", "#102030", "--output", "OUT"},
                 40,
                 24,
                 0xFFFF00,
                 0x000080,
                 0x00FF00,
                 0x102030},
        SheetRow{"TallSmallCells",
                 {"--cell", "16x40", "--highlight-color", "black", "OUT"},
                 16,
                 40,
                 0xFFFFFF,
                 0x141C30,
                 0xFF5A5A,
                 0x000000}),
    RowName{});

TEST(PanelMaker, WritesPanelBmpInTheCurrentFolderByDefault) {
    TempFolder folder;
    const ProgramRun run = RunMaker({}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("Panel.bmp"), std::string::npos) << run.output;
    const Raster sheet = ReadBmpFile(folder.PathOf("Panel.bmp"));
    // 32 columns and 3 rows of the default 30x30 cells.
    EXPECT_EQ(sheet.Width(), 960);
    EXPECT_EQ(sheet.Height(), 90);
}

// Both runs differ in nothing but font and file name, so a difference in the bytes comes from the
// font. The two fonts must be installed, or the maker exits with 1 and the test stops there.
TEST(PanelMaker, TheFontChangesTheNumbers) {
    TempFolder folder;
    ASSERT_EQ(RunMaker({"--font", "IPAGothic", "gothic.bmp"}, folder).exitCode, 0);
    ASSERT_EQ(RunMaker({"--font", "ipamincho", "mincho.bmp"}, folder).exitCode, 0);
    EXPECT_NE(ReadBytes(folder.PathOf("gothic.bmp")), ReadBytes(folder.PathOf("mincho.bmp")));
}

TEST(PanelMaker, AnExistingFileIsReplacedOnlyWithForce) {
    TempFolder folder;
    const std::string path = folder.PathOf("Panel.bmp");
    WriteBytes(path, "mine");
    const ProgramRun refused = RunMaker({"Panel.bmp"}, folder);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("--force"), std::string::npos) << refused.errors;
    // Compares the whole content, so a refused run must not even have truncated the file.
    EXPECT_EQ(ReadBytes(path), "mine");

    const ProgramRun forced = RunMaker({"--force", "Panel.bmp"}, folder);
    ASSERT_EQ(forced.exitCode, 0) << forced.errors;
    // A BMP file starts with the letters BM, which the old content did not.
    EXPECT_EQ(ReadBytes(path).substr(0, 2), "BM");
    // Written whole under a temporary name and renamed: nothing else is left.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Panel.bmp"});
}

// Exit code 2 goes with arguments that are wrong in themselves, 1 with well-formed ones that
// cannot be carried out, such as a font that is not installed.
struct RefusalRow {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* says;  // part of the message
};

class PanelMakerRefuses : public testing::TestWithParam<RefusalRow> {};

TEST_P(PanelMakerRefuses, WithAMessageAndWritesNothing) {
    const RefusalRow& row = GetParam();
    TempFolder folder;
    const ProgramRun run = RunMaker(row.arguments, folder);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_NE(run.errors.find(row.says), std::string::npos) << run.errors;
    // The folder starts empty, so this also catches a temporary file left behind by a refused run.
    EXPECT_TRUE(folder.Names().empty());
}

// The size 30x257 has an acceptable width, so its refusal shows that the height is checked too.
// The option --colour is unknown because the maker spells it --color.
INSTANTIATE_TEST_SUITE_P(Arguments, PanelMakerRefuses,
                         testing::Values(RefusalRow{"CellTooSmall", {"--cell", "7"}, 2, "--cell 7"},
                                         RefusalRow{"CellTooLarge", {"--cell", "30x257"}, 2, "--cell 30x257"},
                                         RefusalRow{"CellNotANumber", {"--cell", "big"}, 2, "--cell big"},
                                         RefusalRow{"CellMissing", {"--cell"}, 2, "needs a value"},
                                         RefusalRow{"NotAColour", {"--holiday-color", "rosso"}, 2, "not a colour"},
                                         RefusalRow{"UnknownOption", {"--colour", "red"}, 2, "unknown option"},
                                         RefusalRow{"TwoOutputs", {"a.bmp", "b.bmp"}, 2, "one output"},
                                         RefusalRow{"FontNotInstalled", {"--font", "No Such Face"}, 1, "No Such Face"},
                                         RefusalRow{
                                             "FolderMissing", {"no/such/folder/Panel.bmp"}, 1, "no/such/folder"}),
                         RowName{});

}  // namespace
}  // namespace zv::test
