#include <gtest/gtest.h>

#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "settings/OptionFile.h"
#include "tests/settings/OptionSamples.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

// Read from the sample cut short at `count` lines, or stopped there: every
// line before it is applied and every later field keeps its default.
// Written back, the lines are the sample's up to count and the defaults'
// from there on.
void ExpectAppliedUpTo(const OptionValues& values, std::size_t count) {
    const auto written = WriteOptionLines(values);
    const auto untouched = WriteOptionLines(DefaultOptionValues("/b/"));
    for (std::size_t i = 0; i < 34; ++i)
        EXPECT_EQ(written[i], i < count ? SampleOptionLines()[i] : untouched[i]) << "line " << i;
    EXPECT_EQ(values.WindowLeft.has_value(), count > 9);
    EXPECT_EQ(values.WindowTop.has_value(), count > 10);
}

TEST(OptionLines, DefaultsAreTheBuiltInValuesUnderTheBaseDirectory) {
    const OptionValues values = DefaultOptionValues("/home/u/cal/");
    // Both labels alike but for their top: white ＭＳ Ｐゴシック 9 on black, transparent.
    const auto label = [](const char* top) {
        return std::vector<std::string>{"10", top, "220", "40", Sjis("ＭＳ Ｐゴシック"), "9", "16777215", "1", "0"};
    };
    std::vector<std::string> expected = {"1", "0", "0", "0", "0", "0", "1", "0", "1", "0", "0", "15", "20"};
    for (const char* top : {"215", "265"})
        for (std::string& line : label(top)) expected.push_back(std::move(line));
    for (const char* line : {"/home/u/cal/Wall.jpg", "/home/u/cal/Panel.bmp", "30"}) expected.push_back(line);
    EXPECT_EQ(WriteOptionLines(values), expected);
    EXPECT_FALSE(values.WindowLeft.has_value());
    EXPECT_FALSE(values.WindowTop.has_value());
}

// ApplyDefaultOptions can run on values already in use, so it must not reset where the window
// stands.
TEST(OptionLines, DefaultsLeaveTheWindowPositionAlone) {
    OptionValues values;
    values.WindowLeft = 300;
    values.WindowTop = 200;
    ApplyDefaultOptions(values, "/b/");
    EXPECT_EQ(values.WindowLeft, 300);
    EXPECT_EQ(values.WindowTop, 200);
}

TEST(OptionLines, EveryLineReachesItsOwnField) {
    OptionValues values = DefaultOptionValues("/b/");
    ReadOptionLines(SampleOptionLines(), values);

    // Index 0 is Sunday, so the ones at 1 and 4 are Monday and Thursday.
    EXPECT_EQ(values.HolidayFlags, (std::array<std::uint8_t, 7>{0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(values.SlotOffset1, -3);
    EXPECT_EQ(values.SlotOffset2, 5);
    EXPECT_EQ(values.WindowLeft, 120);
    EXPECT_EQ(values.WindowTop, 80);
    EXPECT_EQ(values.CalendarX, 40);
    EXPECT_EQ(values.CalendarY, 55);
    EXPECT_EQ(values.Label1, (LabelOptions{12, 230, 210, 44, Sjis("ＭＳ Ｐ明朝"), 11, 255, false, -2147483633}));
    EXPECT_EQ(values.Label2, (LabelOptions{14, 280, 200, 36, "Sans", 10, 65280, true, 16711680}));
    EXPECT_EQ(values.WallFileName, "/home/u/pics/Wall.BMP");
    EXPECT_EQ(values.PanelFileName, "/home/u/pics/Panel.bmp");
    EXPECT_EQ(values.KeepDays, 45);
}

// This holds because the sample already has each value in the form the writer uses; a line such as
// $1F would come back as 31.
TEST(OptionLines, AWellFormedFileIsWrittenBackUnchanged) {
    OptionValues values = DefaultOptionValues("/b/");
    ReadOptionLines(SampleOptionLines(), values);
    EXPECT_EQ(WriteOptionLines(values), SampleOptionLines());
}

TEST(OptionLines, LinesAfterTheLastValueAreIgnored) {
    std::vector<std::string> lines = SampleOptionLines();
    // The first extra line falls on the national holidays' place, where 999 means off, so writing
    // gives 34 lines again.
    for (int i = 0; i < 6; ++i) lines.push_back("999");
    OptionValues values = DefaultOptionValues("/b/");
    ReadOptionLines(lines, values);
    EXPECT_EQ(values.KeepDays, 45);
    EXPECT_EQ(WriteOptionLines(values).size(), 34u);
}

TEST(OptionLines, AnUnsetWindowPositionIsWrittenAsZero) {
    const auto lines = WriteOptionLines(DefaultOptionValues("/b/"));
    EXPECT_EQ(lines[9], "0");
    EXPECT_EQ(lines[10], "0");
}

// ---- the national holidays' line after the 34 ----

struct HolidaysLineCase {
    const char* name;
    std::vector<std::string> after;  // the lines after the 34
    bool on;
};
class NationalHolidaysLine : public testing::TestWithParam<HolidaysLineCase> {};

// Only a 35th line of exactly "1" turns them on; written back, the file is
// the 34 lines with "1" after them when on and without it when off.
TEST_P(NationalHolidaysLine, IsOnOnlyForAOne) {
    const HolidaysLineCase& c = GetParam();
    std::vector<std::string> lines = SampleOptionLines();
    lines.insert(lines.end(), c.after.begin(), c.after.end());
    OptionValues values = DefaultOptionValues("/b/");
    values.NationalHolidays = !c.on;  // whatever was there before is replaced
    ReadOptionLines(lines, values);
    EXPECT_EQ(values.NationalHolidays, c.on);

    std::vector<std::string> expected = SampleOptionLines();
    if (c.on) expected.push_back("1");
    EXPECT_EQ(WriteOptionLines(values), expected);
}

// The line is compared as text, not read as a number: a leading space or a second digit turns it
// off, and so does 2, without an error. Lines after it are not looked at, so the x does no harm.
INSTANTIATE_TEST_SUITE_P(OptionLines, NationalHolidaysLine,
                         testing::Values(HolidaysLineCase{"Missing", {}, false}, HolidaysLineCase{"One", {"1"}, true},
                                         HolidaysLineCase{"OneThenMoreLines", {"1", "0", "x"}, true},
                                         HolidaysLineCase{"Zero", {"0"}, false}, HolidaysLineCase{"Empty", {""}, false},
                                         HolidaysLineCase{"Two", {"2"}, false},
                                         HolidaysLineCase{"SpaceOne", {" 1"}, false},
                                         HolidaysLineCase{"OneOne", {"11"}, false}),
                         RowName{});

// Unlike the window position, this flag is reset by the defaults.
TEST(OptionLines, TheDefaultsLeaveNationalHolidaysOff) {
    OptionValues values;
    values.NationalHolidays = true;
    ApplyDefaultOptions(values, "/b/");
    EXPECT_FALSE(values.NationalHolidays);
    EXPECT_EQ(WriteOptionLines(values).size(), 34u);
}

TEST(OptionLines, AShortFileLeavesNationalHolidaysAsTheyWere) {
    std::vector<std::string> lines = SampleOptionLines();
    // Index 33 is missing, so reading throws before it gets to the flag, which keeps its old value
    // even though no 35th line exists.
    lines.resize(33);
    OptionValues values = DefaultOptionValues("/b/");
    values.NationalHolidays = true;
    EXPECT_THROW(ReadOptionLines(lines, values), ListIndexError);
    EXPECT_TRUE(values.NationalHolidays);
}

// ---- running out of lines ----

struct ShortFileCase {
    const char* name;
    // Lines count from 0, so this number is also the index of the first missing line, the one the
    // message names.
    std::size_t lineCount;
};
class ShortFile : public testing::TestWithParam<ShortFileCase> {};

TEST_P(ShortFile, AppliesTheLinesPresentAndNamesTheFirstMissingIndex) {
    const std::size_t count = GetParam().lineCount;
    std::vector<std::string> lines = SampleOptionLines();
    lines.resize(count);
    OptionValues values = DefaultOptionValues("/b/");
    EXPECT_EQ(MessageOf<ListIndexError>([&] { ReadOptionLines(lines, values); }),
              "リストのインデックスが範囲を超えています (" + std::to_string(count) + ")");
    ExpectAppliedUpTo(values, count);
}

// Ten lines set the window's left edge but not its top. Seventeen end after label 1's bounds, so
// its face at index 17 is reported and its font and colours stay at their defaults.
INSTANTIATE_TEST_SUITE_P(OptionLines, ShortFile,
                         testing::Values(ShortFileCase{"Empty", 0}, ShortFileCase{"OneLine", 1},
                                         ShortFileCase{"UpToTheWindowLeft", 10},
                                         ShortFileCase{"HalfWayThroughLabel1", 17}, ShortFileCase{"TwentyLines", 20},
                                         ShortFileCase{"ThirtyThree", 33}),
                         RowName{});

// ---- lines that should be numbers ----

TEST(OptionLines, ABadNumberStopsThereAndQuotesTheLine) {
    std::vector<std::string> lines = SampleOptionLines();
    // Digits before the letter are not used: the whole line is refused and CalendarX keeps its
    // default of 15, not the sample's 40.
    lines[11] = "15a";
    OptionValues values = DefaultOptionValues("/b/");
    EXPECT_EQ(MessageOf<ConversionError>([&] { ReadOptionLines(lines, values); }), "'15a' は整数ではありません");
    ExpectAppliedUpTo(values, 11);
}

struct NumberCase {
    const char* name;
    // Index from 0; FieldOfLine needs a case for each line used in the rows.
    int line;
    const char* text;
    std::int64_t read;    // the value as the field holds it
    const char* written;  // the line the next save writes
};
class NumberLine : public testing::TestWithParam<NumberCase> {};

std::int64_t FieldOfLine(const OptionValues& v, int line) {
    switch (line) {
        case 7: return v.SlotOffset1;
        case 8: return v.SlotOffset2;
        case 11: return v.CalendarX;
        case 19: return v.Label1.FontColor;
        case 21: return v.Label1.Color;
        case 30: return v.Label2.Color;
        case 33: return v.KeepDays;
    }
    // A row with a line not listed above fails visibly here instead of being compared with some
    // other field. The 0 merely completes the function, as ADD_FAILURE does not leave it.
    ADD_FAILURE() << "no field for line " << line;
    return 0;
}

TEST_P(NumberLine, ReadsAsTheFieldHoldsItAndWritesBack) {
    const NumberCase& c = GetParam();
    std::vector<std::string> lines = SampleOptionLines();
    lines[static_cast<std::size_t>(c.line)] = c.text;
    OptionValues values = DefaultOptionValues("/b/");
    ReadOptionLines(lines, values);
    EXPECT_EQ(FieldOfLine(values, c.line), c.read);
    EXPECT_EQ(WriteOptionLines(values)[static_cast<std::size_t>(c.line)], c.written);
}

// Offsets and KeepDays keep the low 16 bits as a signed number: 32768 becomes -32768, 65535
// becomes -1, and 70000 - 65536 leaves 4464. Colours and the calendar corner keep 32 bits, so
// $80000005 becomes 2147483653 - 4294967296 = -2147483643. The save writes the kept value in
// decimal, so the original spelling is lost.
INSTANTIATE_TEST_SUITE_P(
    OptionLines, NumberLine,
    testing::Values(
        NumberCase{"OffsetMinusOne", 7, "-1", -1, "-1"}, NumberCase{"OffsetCutTo16Bits", 7, "32768", -32768, "-32768"},
        NumberCase{"OffsetAllOnes", 8, "65535", -1, "-1"}, NumberCase{"OffsetWrapsBelow", 8, "-32769", 32767, "32767"},
        NumberCase{"OffsetHexDollar", 7, "$1F", 31, "31"}, NumberCase{"OffsetLeadingSpaces", 7, "  4", 4, "4"},
        NumberCase{"KeepDaysCut", 33, "70000", 4464, "4464"}, NumberCase{"KeepDaysZeroAsIs", 33, "0", 0, "0"},
        NumberCase{"CalendarHex", 11, "0x10", 16, "16"},
        NumberCase{"CalendarFullWidth", 11, "-2147483648", -2147483648LL, "-2147483648"},
        NumberCase{"SystemColourText", 19, "-2147483633", -2147483633LL, "-2147483633"},
        NumberCase{"SystemColourBack", 21, "-2147483633", -2147483633LL, "-2147483633"},
        NumberCase{"ColourHighHex", 30, "$80000005", -2147483643LL, "-2147483643"}),
    RowName{});

struct BadNumberCase {
    const char* name;
    int line;
    const char* text;
};
class BadNumberLine : public testing::TestWithParam<BadNumberCase> {};

TEST_P(BadNumberLine, IsAConversionErrorQuotingIt) {
    const BadNumberCase& c = GetParam();
    std::vector<std::string> lines = SampleOptionLines();
    lines[static_cast<std::size_t>(c.line)] = c.text;
    OptionValues values = DefaultOptionValues("/b/");
    EXPECT_EQ(MessageOf<ConversionError>([&] { ReadOptionLines(lines, values); }),
              "'" + std::string(c.text) + "' は整数ではありません");
}

// Trailing spaces are refused although leading ones are accepted. The range check covers 32 bits
// and comes before the cut to 16, so 2147483648 fails on an offset line where 32768 is merely
// wrapped. Fractions are not rounded, and an empty line is an error rather than 0.
INSTANTIATE_TEST_SUITE_P(OptionLines, BadNumberLine,
                         testing::Values(BadNumberCase{"Empty", 8, ""}, BadNumberCase{"TrailingSpace", 13, "10 "},
                                         BadNumberCase{"OutOfRange", 7, "2147483648"},
                                         BadNumberCase{"Decimal", 18, "9.5"},
                                         BadNumberCase{"FontSizeWord", 27, "large"},
                                         BadNumberCase{"KeepDaysLast", 33, "30days"}),
                         RowName{});

// ---- flag and text lines ----

struct FlagCase {
    const char* name;
    const char* text;
    bool on;
};
class FlagLine : public testing::TestWithParam<FlagCase> {};

// A weekday flag and a label's transparency are tried together, since both must follow the same
// rule.
TEST_P(FlagLine, OnlyAZeroSaysNo) {
    const FlagCase& c = GetParam();
    std::vector<std::string> lines = SampleOptionLines();
    lines[3] = c.text;   // Wednesday
    lines[20] = c.text;  // label 1 transparency
    OptionValues values = DefaultOptionValues("/b/");
    ReadOptionLines(lines, values);
    EXPECT_EQ(values.HolidayFlags[3], c.on ? 1 : 0);
    EXPECT_EQ(values.Label1.Transparent, c.on);
    // The text itself is not kept: a line of x or 2 is saved as 1.
    const auto written = WriteOptionLines(values);
    EXPECT_EQ(written[3], c.on ? "1" : "0");
    EXPECT_EQ(written[20], c.on ? "1" : "0");
}

// Only the exact text 0 is off, so an empty line, a space before the 0 and 00 all mean on. The
// national holidays' line works the other way round, with 1 as the one text that means on.
INSTANTIATE_TEST_SUITE_P(OptionLines, FlagLine,
                         testing::Values(FlagCase{"Zero", "0", false}, FlagCase{"One", "1", true},
                                         FlagCase{"Two", "2", true}, FlagCase{"Letter", "x", true},
                                         FlagCase{"Empty", "", true}, FlagCase{"SpaceZero", " 0", true},
                                         FlagCase{"ZeroZero", "00", true}),
                         RowName{});

TEST(OptionLines, AnEmptyFaceNameKeepsTheFace) {
    std::vector<std::string> lines = SampleOptionLines();
    lines[17] = "";
    lines[26] = "";
    OptionValues values = DefaultOptionValues("/b/");
    // A name that is not the default shows that an empty line keeps the current face and does not
    // restore the built-in one.
    values.Label2.FontName = "Keep Me";
    ReadOptionLines(lines, values);
    EXPECT_EQ(values.Label1.FontName, Sjis("ＭＳ Ｐゴシック"));
    EXPECT_EQ(values.Label2.FontName, "Keep Me");
    EXPECT_EQ(WriteOptionLines(values)[17], Sjis("ＭＳ Ｐゴシック"));
}

TEST(OptionLines, PathsAreTakenLiterally) {
    std::vector<std::string> lines = SampleOptionLines();
    lines[31] = " /odd dir/\xE5\xA3\x81.jpg ";  // spaces and UTF-8 file-system bytes kept
    // An empty path is taken as it is and replaces the default, whereas an empty face name is
    // passed over.
    lines[32] = "";
    OptionValues values = DefaultOptionValues("/b/");
    ReadOptionLines(lines, values);
    EXPECT_EQ(values.WallFileName, lines[31]);
    EXPECT_EQ(values.PanelFileName, "");
}

}  // namespace
}  // namespace zv::test
