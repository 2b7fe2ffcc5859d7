// Runs the built zv-samplemaker into temporary folders and checks what a
// first start of Korvel would find there.

#include "platform/texts/CodePage932.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;

// Side of a square cell. The panel sheet is 32 cells wide and 3 high, which gives 960 by 90; the
// wallpaper's day grid uses the same size.
constexpr int kCell = 30;

// ZV_SAMPLEMAKER has to be a quoted string literal at compile time, since QStringLiteral accepts
// nothing else.
ProgramRun RunMaker(const QStringList& arguments) { return RunProgram(QStringLiteral(ZV_SAMPLEMAKER), arguments); }

// Little-endian read; the uint8_t casts keep bytes of 0x80 and above from being sign-extended.
// Callers check the length first, as nothing here does.
std::uint32_t U32At(const std::string& b, size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16At(const std::string& b, size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// Splits on CR LF and fails on any other line break.
std::vector<std::string> CrLfLines(const std::string& text) {
    // Empty text gives no lines, and a closing CR LF does not add an empty one.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "last line without CR LF";
        // EXPECT_NE lets the function run on, so the loop must be left here: npos + 2 would wrap
        // round to 1 and the search would start over.
        if (end == std::string::npos) break;
        const std::string line = text.substr(start, end - start);
        // find_first_of looks for either character, so a single CR or a single LF inside the line
        // is enough to fail.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "lone line break in: " << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// Weighted brightness from 0 to 255; the weights add up to 1000. Pure red gives only 255 * 299 /
// 1000 = 76, so a red pixel does not pass for a bright one.
int Luma(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// One folder made once with --plans, shared by the read-only checks.
class MadeFolder : public testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the program runs a single
    // time for all of them. The tests must therefore leave the folder as it is.
    static void SetUpTestSuite() {
        folder_ = new TempFolder();
        // Days counted from 30 December 1899, so 1 January 1900 is day 2. The date is taken before
        // and after the run because midnight may fall in between.
        dayBefore_ = QDate(1899, 12, 30).daysTo(QDate::currentDate());
        result_ = RunMaker({QtPath(folder_->Dir()), "--plans"});
        dayAfter_ = QDate(1899, 12, 30).daysTo(QDate::currentDate());
    }
    static void TearDownTestSuite() {
        // Held by pointer so that the folder object lives exactly as long as the suite, not until
        // the program's statics are destroyed.
        delete folder_;
        folder_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests below can rely on a
    // run that succeeded.
    void SetUp() override { ASSERT_EQ(result_.exitCode, 0) << result_.errors; }

    static std::string Path(const char* name) { return folder_->PathOf(name); }
    static QImage Sheet() { return QImage(QtPath(Path("Panel.bmp")), "BMP").convertToFormat(QImage::Format_RGB32); }
    // Turns a position inside a cell into one on the sheet: column 31, row 2, x 5, y 7 is the
    // pixel at 935, 67. Rows 0 and 1 hold the ordinary and holiday glyphs, row 2 the masks.
    static QRgb At(const QImage& sheet, int column, int row, int x, int y) {
        return sheet.pixel(column * kCell + x, row * kCell + y);
    }

    static TempFolder* folder_;
    static ProgramRun result_;
    static qint64 dayBefore_, dayAfter_;
};
TempFolder* MadeFolder::folder_ = nullptr;
ProgramRun MadeFolder::result_;
qint64 MadeFolder::dayBefore_ = 0;
qint64 MadeFolder::dayAfter_ = 0;

TEST_F(MadeFolder, PanelSheetIsAnUncompressed24BitBitmapOf960By90) {
    const std::string bmp = ReadBytes(Path("Panel.bmp"));
    // 960 pixels take 2880 bytes, already a multiple of four, so the rows have no padding. The
    // length is asserted first because the reads below depend on it.
    ASSERT_EQ(bmp.size(), 54u + 2880u * 90u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(U32At(bmp, 2), bmp.size());    // file size
    EXPECT_EQ(U32At(bmp, 6), 0u);            // reserved
    EXPECT_EQ(U32At(bmp, 10), 54u);          // pixel offset
    EXPECT_EQ(U32At(bmp, 14), 40u);          // info header size
    EXPECT_EQ(U32At(bmp, 18), 960u);         // width
    EXPECT_EQ(U32At(bmp, 22), 90u);          // height, bottom-up
    EXPECT_EQ(U16At(bmp, 26), 1u);           // planes
    EXPECT_EQ(U16At(bmp, 28), 24u);          // bits per pixel
    EXPECT_EQ(U32At(bmp, 30), 0u);           // no compression
    EXPECT_EQ(U32At(bmp, 34), 2880u * 90u);  // pixel bytes
    EXPECT_EQ(U32At(bmp, 46), 0u);           // no palette
}

// Per pixel a stamped cell is (wallpaper AND mask) OR glyph: a grey mask or a
// coloured glyph pixel outside the mask's shape would tint the wallpaper.
TEST_F(MadeFolder, EveryCellStampsCleanlyWithoutHalos) {
    const QImage sheet = Sheet();
    ASSERT_EQ(sheet.size(), QSize(960, 90));
    // Columns 0 to 30 are the days 1 to 31, and column 31 is the mark of the selected day.
    for (int column = 0; column < 32; ++column) {
        int black = 0, white = 0;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // RGB32 pixels read back with alpha 0xFF; masking it off leaves the bare colour to
                // compare with black and white.
                const QRgb mask = At(sheet, column, 2, x, y) & 0xFFFFFF;
                ASSERT_TRUE(mask == 0 || mask == 0xFFFFFF) << "column " << column << " at " << x << "," << y;
                (mask == 0 ? black : white)++;
                // A white mask pixel lets the wallpaper through, and OR leaves it unchanged only
                // if the glyph pixel there is black. Both glyph rows share the one mask, so both
                // are checked.
                if (mask != 0) {
                    ASSERT_EQ(At(sheet, column, 0, x, y) & 0xFFFFFF, 0u) << "column " << column;
                    ASSERT_EQ(At(sheet, column, 1, x, y) & 0xFFFFFF, 0u) << "column " << column;
                }
            }
        }
        // Black and white add up to the 900 pixels of the cell, so this and the next check bound
        // the shape from both sides.
        EXPECT_GT(black, 20) << "column " << column << ": the mask clears no shape";
        // A day's wallpaper shows around its number; the mark of the selected
        // day covers most of its cell by design.
        EXPECT_GT(white, column < 31 ? 200 : 0) << "column " << column << ": the wallpaper barely shows";
    }
}

TEST_F(MadeFolder, DaysAreBrightInTheOrdinaryRowAndRedInTheHolidayRow) {
    const QImage sheet = Sheet();
    for (int column = 0; column < 31; ++column) {
        int bright = 0, red = 0;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                if (Luma(At(sheet, column, 0, x, y)) > 200) ++bright;
                const QRgb holiday = At(sheet, column, 1, x, y);
                // High red alone is not enough, as white has it too; green and blue must be
                // clearly lower.
                if (qRed(holiday) > 200 && qGreen(holiday) < 140 && qBlue(holiday) < 140) ++red;
            }
        }
        EXPECT_GT(bright, 15) << "day " << column + 1;
        EXPECT_GT(red, 15) << "day " << column + 1;
    }
}

// The selected day gets the mark ORed over its own glyph: the mark's tile must
// stay dark under the number, and its bright rim must not touch the number.
TEST_F(MadeFolder, TheHighlightKeepsEverySelectedDayLegible) {
    const QImage sheet = Sheet();
    for (int row = 0; row < 2; ++row) {
        // Samples the middle of the mark, at 15, 15 in its cell, where the number would stand.
        EXPECT_LT(Luma(At(sheet, 31, row, kCell / 2, kCell / 2)), 80) << "row " << row;
        for (int column = 0; column < 31; ++column) {
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    const QRgb day = At(sheet, column, row, x, y);
                    const QRgb mark = At(sheet, 31, row, x, y);
                    // Only pixels where the number itself is bright matter. If the mark were
                    // bright there as well, OR would merge the two and that part of the digit
                    // would be lost.
                    if (Luma(day) > 128) {
                        ASSERT_LT(Luma(mark), 128)
                            << "day " << column + 1 << " row " << row << " meets the rim at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(MadeFolder, WallpaperFitsTheDefaultLayout) {
    QImageReader reader(QtPath(Path("Wall.jpg")));
    EXPECT_EQ(reader.format(), "jpeg");
    // JPEG does not keep exact colours, so the checks below use averages and counts against
    // thresholds instead of single values.
    const QImage wall = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(wall.size(), QSize(240, 313));

    // White slot texts at y 215 and 265 need a dark ground.
    for (const QRect slot : {QRect(10, 215, 220, 40), QRect(10, 265, 220, 40)}) {
        // Mean brightness over 220 * 40 = 8800 pixels. QRect's bottom() and right() are the last
        // row and column inside the rectangle, hence the <= in the loops.
        long sum = 0;
        for (int y = slot.top(); y <= slot.bottom(); ++y)
            for (int x = slot.left(); x <= slot.right(); ++x) sum += Luma(wall.pixel(x, y));
        EXPECT_LT(sum / (slot.width() * slot.height()), 70) << "slot at y " << slot.top();
    }

    using PixelTest = bool (*)(QRgb);
    // Takes a plain function pointer, to which lambdas without captures convert. This gives light
    // and red one common type, so the weekday checks can pick between them with ?:.
    auto count = [&wall](const QRect& area, PixelTest wanted) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += wanted(wall.pixel(x, y)) ? 1 : 0;
        return n;
    };
    const PixelTest light = [](QRgb c) { return Luma(c) > 180; };
    // No pixel can count as both red and light: the brightest one that passes here, (255, 149,
    // 149), has a luma of 180, and light asks for more than that.
    const PixelTest red = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 150 && qBlue(c) < 150; };

    // Each month corner carries a light mark.
    EXPECT_GT(count(QRect(0, 0, kCell, kCell), light), 10);
    // The right corner covers x 211 to 239, up to the last column of the picture.
    EXPECT_GT(count(QRect(240 - kCell + 1, 0, kCell - 1, kCell), light), 10);

    // Above each column of the grid (cells of 30 from x 15, y 20) stands its
    // weekday name, Sunday first: Sunday and Saturday in the holiday red of
    // the panel sheet, the other days light, as ordinary day numbers are.
    for (int column = 0; column < 7; ++column) {
        // Leaves out 4 pixels on either side of the cell, so a neighbour's name is not counted.
        // Column 0 covers x 19 to 40.
        const QRect name(15 + kCell * column + 4, 0, kCell - 8, 20);
        const bool holiday = column == 0 || column == 6;
        // The pair of checks asks for the expected colour and also for the near absence of the
        // other one.
        EXPECT_GT(count(name, holiday ? red : light), 8) << "column " << column;
        EXPECT_LT(count(name, holiday ? light : red), 3) << "column " << column;
    }
    // Below the names the first row of cells is calm sky, for the numbers.
    EXPECT_LT(count(QRect(kCell + 10, 20, 240 - 2 * kCell - 20, kCell - 20), light), 10);
}

TEST_F(MadeFolder, HelpTextIsCodePage932WithCrLfLines) {
    const std::string help = ReadBytes(Path("Help.TXT"));
    ASSERT_FALSE(help.empty());
    // The conversion yields no value for text it cannot decode, so this also checks the encoding.
    // The searches below then compare UTF-8 with UTF-8.
    const auto utf8 = Cp932ToUtf8(help);
    ASSERT_TRUE(utf8.has_value());
    EXPECT_NE(utf8->find("ダブルクリック"), std::string::npos);
    EXPECT_NE(utf8->find("環境設定"), std::string::npos);
    EXPECT_NE(utf8->find("Plan.txt"), std::string::npos);
    // Splitting the raw bytes is sound because CR and LF never occur as the second byte of a code
    // page 932 character. The call itself also fails on stray line breaks.
    EXPECT_GT(CrLfLines(help).size(), 10u);
}

TEST_F(MadeFolder, PlansAroundTodayFillBothSlotsWithACountdown) {
    const std::string text = ReadBytes(Path("Plan.txt"));
    const std::vector<std::string> lines = CrLfLines(text);
    ASSERT_GE(lines.size(), 3u);

    // A line is a day number, a lead in days and a text without colons, each closed by a colon.
    const QRegularExpression form("^(\\d+):(\\d+):([^:]*):$");
    std::map<qint64, int> plansPerDay;
    std::vector<std::pair<qint64, int>> plans;
    for (const std::string& line : lines) {
        // Latin-1 maps each byte to one character, so the pattern sees the raw bytes. Second bytes
        // in code page 932 start at 0x40, above the colon's 0x3A, so a double-byte character
        // cannot look like a separator.
        const auto match = form.match(QString::fromLatin1(line.data(), static_cast<int>(line.size())));
        ASSERT_TRUE(match.hasMatch()) << line;
        ASSERT_TRUE(Cp932ToUtf8(line).has_value()) << line;
        EXPECT_FALSE(match.captured(3).isEmpty()) << line;
        const qint64 day = match.captured(1).toLongLong();
        plans.emplace_back(day, match.captured(2).toInt());
        ++plansPerDay[day];
    }
    // This is the byte order of the lines, not a numeric one; it agrees with the order of days as
    // long as the day numbers have equally many digits.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));

    // The day the tool ran; a run across midnight may have seen either.
    bool fits = false;
    for (qint64 today : {dayBefore_, dayAfter_}) {
        // Counts what the target day shows: plans on that very day, and later plans whose lead
        // already reaches it. Day 46010 with lead 5 counts down on 46005 to 46009 and is a plain
        // plan on 46010.
        auto shows = [&plans](qint64 target) {
            int plain = 0, countdown = 0;
            for (const auto& [day, lead] : plans) {
                if (day == target)
                    ++plain;
                else if (day > target && day - lead <= target)
                    ++countdown;
            }
            return std::pair{plain, countdown};
        };
        const auto [plain1, countdown1] = shows(today);
        const auto [plain2, countdown2] = shows(today + 1);
        bool twoOnOneDay = false;
        for (const auto& [day, count] : plansPerDay) twoOnOneDay |= day >= today && count >= 2;
        // One candidate day has to meet all the conditions by itself: a plan today and tomorrow, a
        // countdown today, and some day from today on with two plans. The |= only lets either
        // candidate succeed.
        fits |= plain1 >= 1 && countdown1 >= 1 && plain2 >= 1 && plain1 + countdown1 >= 2 && twoOnOneDay;
    }
    EXPECT_TRUE(fits) << text;
}

// Later runs into an existing folder.
class SecondRun : public testing::Test {
protected:
    // Makes a new folder for each test, since these tests overwrite and remove files in it.
    void SetUp() override {
        const ProgramRun first = RunMaker({QtPath(folder_.Dir()), "--plans"});
        ASSERT_EQ(first.exitCode, 0) << first.errors;
    }
    std::string Path(const char* name) const { return folder_.PathOf(name); }
    TempFolder folder_;
};

struct RerunRow {
    const char* name;
    QStringList options;
    // Covers Help.TXT as well as the two pictures; the test checks all three files against it.
    bool picturesReplaced;
};

// SecondRun is already a testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class SecondRunWith : public SecondRun, public testing::WithParamInterface<RerunRow> {};

TEST_P(SecondRunWith, NeverTouchesTheUsersPlansOrSettings) {
    const std::string plans = Sjis("46000:0:自分の予定:\r\n");
    const std::string settings = "1\r\n0\r\n";
    WriteBytes(Path("Plan.txt"), plans);
    WriteBytes(Path("Option.dat"), settings);
    // The short marker cannot be mistaken for generated content, so finding it unchanged means the
    // file was not rewritten.
    for (const char* name : {"Panel.bmp", "Wall.jpg", "Help.TXT"}) WriteBytes(Path(name), "mine");

    const ProgramRun again = RunMaker(QStringList{QtPath(folder_.Dir())} + GetParam().options);
    ASSERT_EQ(again.exitCode, 0) << again.errors;

    // Holds for every row of the table: even --force together with --plans must leave these two
    // files byte for byte as they were.
    EXPECT_EQ(ReadBytes(Path("Plan.txt")), plans);
    EXPECT_EQ(ReadBytes(Path("Option.dat")), settings);
    for (const char* name : {"Panel.bmp", "Wall.jpg", "Help.TXT"}) {
        // Compares two booleans, so a file replaced without --force fails just as one kept in
        // spite of it.
        EXPECT_EQ(ReadBytes(Path(name)) != "mine", GetParam().picturesReplaced) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Options, SecondRunWith,
                         testing::Values(RerunRow{"Plain", {}, false}, RerunRow{"Plans", {"--plans"}, false},
                                         RerunRow{"Force", {"--force"}, true},
                                         RerunRow{"ForceAndPlans", {"--plans", "--force"}, true}),
                         RowName{});

TEST_F(SecondRun, MissingFilesAreMadeAgainWithoutForce) {
    // remove returns false when there was nothing to delete, so these lines also prove that the
    // first run made both files.
    ASSERT_TRUE(fs::remove(Path("Wall.jpg")));
    ASSERT_TRUE(fs::remove(Path("Plan.txt")));
    WriteBytes(Path("Panel.bmp"), "mine");
    const ProgramRun again = RunMaker({QtPath(folder_.Dir()), "--plans"});
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_FALSE(QImage(QtPath(Path("Wall.jpg"))).isNull());
    EXPECT_FALSE(ReadBytes(Path("Plan.txt")).empty());
    // Whether to write is decided for each file: the missing ones came back in the same run that
    // kept this one.
    EXPECT_EQ(ReadBytes(Path("Panel.bmp")), "mine");
}

TEST(SampleMaker, WithoutPlansOptionNoPlanFileIsMade) {
    TempFolder folder;
    // Neither "new" nor "base" exists yet, so the program has to create the whole chain of
    // folders.
    const ProgramRun run = RunMaker({QtPath(folder.PathOf("new/base"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(fs::exists(folder.PathOf("new/base/Panel.bmp")));
    EXPECT_FALSE(fs::exists(folder.PathOf("new/base/Plan.txt")));
}

TEST(SampleMaker, AFolderThatCannotBeMadeFailsWithAMessage) {
    TempFolder folder;
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    WriteBytes(folder.PathOf("file"), "x");
    const ProgramRun run = RunMaker({QtPath(folder.PathOf("file/base"))});
    // Exit code 1 means the work failed; a wrong command line gives 2, as the usage tests below
    // expect.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("file/base"), std::string::npos) << run.errors;
}

struct UsageRow {
    const char* name;
    QStringList arguments;
};

class BadUsage : public testing::TestWithParam<UsageRow> {};

TEST_P(BadUsage, IsRefusedWithoutWritingAnything) {
    TempFolder folder;
    QStringList arguments;
    // The table cannot know the temporary folder's path, so DIR is filled in here. replace() edits
    // in place, hence the copy of the constant argument.
    for (const QString& argument : GetParam().arguments)
        arguments << QString(argument).replace("DIR", QtPath(folder.PathOf("")));
    const ProgramRun run = RunMaker(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("usage"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.PathOf("Panel.bmp")));
}

// "--plan" is one letter short of a real option, so accepting abbreviations would fail here.
// TwoFolders shows that a second folder is refused and not ignored.
INSTANTIATE_TEST_SUITE_P(Arguments, BadUsage,
                         testing::Values(UsageRow{"NoFolder", {}}, UsageRow{"OnlyAnOption", {"--plans"}},
                                         UsageRow{"UnknownOption", {"DIR", "--plan"}},
                                         UsageRow{"TwoFolders", {"DIR", "DIR/other"}}),
                         RowName{});

}  // namespace
}  // namespace zv::test
