#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/texts/Errors.h"
#include "schedule/PlanLine.h"
#include "tests/schedule/BadLineRow.h"
#include "tests/schedule/Utf8Texts.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;


// ---- SplitPlanLine: lines that parse ----

struct SplitRow {
    // A line and the fields it must give: number is the lead days as converted, and dayText and
    // leadText are the pieces before conversion, with any spaces, signs or zeros kept.
    const char* name;
    std::string line;
    std::int32_t number;
    double dayNumber;
    std::string dayText, leadText, planText;
};

class SplitPlanLineTest : public ::testing::TestWithParam<SplitRow> {};

TEST_P(SplitPlanLineTest, FillsAllFields) {
    const SplitRow& row = GetParam();
    const SDataSet data = SplitPlanLine(row.line);
    EXPECT_EQ(data.Number, row.number);
    EXPECT_EQ(data.DayNumber, row.dayNumber);
    EXPECT_EQ(data.DayText, row.dayText);
    EXPECT_EQ(data.LeadText, row.leadText);
    EXPECT_EQ(U(data.PlanText), U(row.planText));
}

// The text runs from the second colon to the third, or to the end of the line if there is none, so
// "38766:0:ab:cd:" yields "ab" and the rest is dropped. Both numbers may be hexadecimal: $9776 is
// 38774 and 0x0A is 10. The second byte of the first character in the Shift-JIS row equals a
// backslash and must pass through as plain text.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitPlanLineTest,
    ::testing::Values(SplitRow{"CurrentForm", "38766:0:abc:", 0, 38766, "38766", "0", "abc"},
                      SplitRow{"LeadDays", "38766:3:abc:", 3, 38766, "38766", "3", "abc"},
                      SplitRow{"FourColonsEndTextAtThird", "38766:0:ab:cd:", 0, 38766, "38766", "0", "ab"},
                      SplitRow{"EmptyText", "38766:0::", 0, 38766, "38766", "0", ""},
                      SplitRow{"NoClosingColonTextRunsToEnd", "38766:2:abc", 2, 38766, "38766", "2", "abc"},
                      SplitRow{"SpacesAndSignAsIntegerConversionTakesThem", " 38766:+3:x:", 3, 38766, " 38766", "+3",
                               "x"},
                      SplitRow{"HexadecimalFields", "$9776:0x0A:x:", 10, 38774, "$9776", "0x0A", "x"},
                      SplitRow{"NegativeLead", "38766:-2:x:", -2, 38766, "38766", "-2", "x"},
                      SplitRow{"LeadingZeros", "0038766:007:x:", 7, 38766, "0038766", "007", "x"},
                      SplitRow{"LargestDay", "2147483647:0:x:", 0, 2147483647.0, "2147483647", "0", "x"},
                      SplitRow{"ShiftJisTextWithBackslashSecondByte", "38766:0:" + Sjis("表示") + ":", 0, 38766,
                               "38766", "0", Sjis("表示")}),
    RowName{});

// ---- SplitPlanLine: lines that do not convert ----

class SplitPlanLineErrorTest : public ::testing::TestWithParam<BadLineRow> {};

// The message quotes the piece that failed, which shows which field was converted first.
TEST_P(SplitPlanLineErrorTest, RaisesConversionErrorOfFirstBadField) {
    EXPECT_EQ(MessageOf<ConversionError>([&] { SplitPlanLine(GetParam().line); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitPlanLineErrorTest,
    ::testing::Values(BadLineRow{"EmptyLine", "", "'' は整数ではありません"},
                      BadLineRow{"DayOnly", "38766", "'' は整数ではありません"},
                      BadLineRow{"DayAndColonOnly", "38766:", "'' は整数ではありません"},
                      BadLineRow{"PreviousEditionForm", "38766:abc", "'abc' は整数ではありません"},
                      BadLineRow{"ColonFirst", ":0:abc:", "'' は整数ではありません"},
                      BadLineRow{"BadDay", "x:0:abc:", "'x' は整数ではありません"},
                      BadLineRow{"BothBadReportsDay", "x:y:abc:", "'x' は整数ではありません"},
                      BadLineRow{"BadLead", "38766:y:abc:", "'y' は整数ではありません"},
                      BadLineRow{"SpaceAfterDigits", "38766 :0:abc:", "'38766 ' は整数ではありません"},
                      BadLineRow{"DayOutOfRange", "2147483648:0:abc:", "'2147483648' は整数ではありません"},
                      BadLineRow{"JapaneseDay", Sjis("明日") + ":0:abc:", "'明日' は整数ではありません"}),
    RowName{});

// ---- ReadLineDate ----

struct ReadDateRow {
    const char* name;
    std::string line;
    // For this function Number is the position of the first colon counted from 1, not the lead
    // days: "38766:0:abc:" gives 6. It is -1 if no date was read.
    std::int32_t number;
    double dayNumber;
};

class ReadLineDateTest : public ::testing::TestWithParam<ReadDateRow> {};

TEST_P(ReadLineDateTest, ReadsDayBeforeFirstColon) {
    const ReadDateRow& row = GetParam();
    SDataSet data;
    // A line without a date must not raise here, so that SavePlan can go on past damaged lines.
    ASSERT_NO_THROW(data = ReadLineDate(row.line));
    EXPECT_EQ(data.Number, row.number);
    EXPECT_EQ(data.DayNumber, row.dayNumber);
    // The text fields stay empty even for a good line, so callers cannot take the plan's text from
    // this result.
    EXPECT_EQ(data.DayText, "");
    EXPECT_EQ(data.LeadText, "");
    EXPECT_EQ(data.PlanText, "");
}

// Just digits may stand before the colon: the leading space that the full split accepts gives -1
// here. On the other hand 99999999999 is accepted, as the day is held as a double and not as an
// integer. A colon in first place means day 0 at position 1, while digits with no colon after them
// are no date.
INSTANTIATE_TEST_SUITE_P(Lines, ReadLineDateTest,
                         ::testing::Values(ReadDateRow{"CurrentForm", "38766:0:abc:", 6, 38766},
                                           ReadDateRow{"PreviousEditionForm", "38766:abc", 6, 38766},
                                           ReadDateRow{"ColonFirstIsDayZero", ":0:abc:", 1, 0},
                                           ReadDateRow{"LeadingZeros", "0038766:0:x:", 8, 38766},
                                           ReadDateRow{"BeyondIntegerRange", "99999999999:0:x:", 12, 99999999999.0},
                                           ReadDateRow{"LeadingSpace", " 38766:0:abc:", -1, -1},
                                           ReadDateRow{"MinusSign", "-38766:0:abc:", -1, -1},
                                           ReadDateRow{"Letter", "a38766:0:abc:", -1, -1},
                                           ReadDateRow{"LetterAfterDigits", "38766a:0:abc:", -1, -1},
                                           ReadDateRow{"EmptyLineIsNoDate", "", -1, -1},
                                           ReadDateRow{"DigitsOnlyIsNoDate", "38766", -1, -1}),
                         RowName{});

// ---- FormatPlanLine ----

TEST(FormatPlanLineTest, WritesWhatSplitPlanLineReadsBack) {
    const std::string text = Sjis("会議 十時");
    const std::string line = FormatPlanLine(38766, 2, text);
    EXPECT_EQ(line, "38766:2:" + text + ":");
    const SDataSet data = SplitPlanLine(line);
    EXPECT_EQ(data.DayNumber, 38766);
    EXPECT_EQ(data.Number, 2);
    EXPECT_EQ(data.PlanText, text);
    // A previous edition's day field is kept as it was written.
    EXPECT_EQ(FormatPlanLine(std::string_view("0038766"), 0, "abc"), "0038766:0:abc:");
}

}  // namespace
}  // namespace zv::test
