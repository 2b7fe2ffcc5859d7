#include <gtest/gtest.h>

#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <sys/stat.h>

namespace zv::test {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

struct SplitRow {
    std::string name;
    std::string bytes;
    Lines lines;
};

class LineBreaks : public ::testing::TestWithParam<SplitRow> {};

TEST_P(LineBreaks, SplitAsTheFileHoldsThem) {
    const SplitRow& row = GetParam();
    EXPECT_EQ(SplitLines(row.bytes), row.lines);
}

TEST_P(LineBreaks, ReadFromARealFile) {
    const SplitRow& row = GetParam();
    TempFolder dir;
    WriteBytes(dir.PathOf("Plan.txt"), row.bytes);
    EXPECT_EQ(ReadLineFile(dir.PathOf("Plan.txt")), row.lines);
}

// CR, LF and CR LF each end a line. In "a\r\r\nb" the first CR ends "a" and the CR LF after it
// ends an empty line, giving "a", "", "b". A break at the very end opens no further line, so
// "\r\n" gives one empty line while "" gives none. The lengths 9 and 4 are needed to carry the NUL
// into the std::string, since a literal passed alone would stop there.
INSTANTIATE_TEST_SUITE_P(
    LineFile, LineBreaks,
    ::testing::Values(SplitRow{"Empty", "", {}}, SplitRow{"OneLineNoBreak", "abc", {"abc"}},
                      SplitRow{"CrLf", "a\r\nb\r\n", {"a", "b"}}, SplitRow{"Lf", "a\nb\n", {"a", "b"}},
                      SplitRow{"Cr", "a\rb\r", {"a", "b"}}, SplitRow{"LastLineWithoutBreak", "a\r\nb", {"a", "b"}},
                      SplitRow{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                      SplitRow{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
                      SplitRow{"EmptyLinesKept", "\r\n\r\nx\r\n", {"", "", "x"}}, SplitRow{"OnlyABreak", "\r\n", {""}},
                      SplitRow{"TwoBreaksAtEnd", "a\n\n", {"a", ""}},
                      SplitRow{"NulEndsTheText", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
                      SplitRow{"NulFirst", std::string("\0abc", 4), {}},
                      SplitRow{"TrailBytes5C", Sjis("表示:予定\r\n十分\\"), {Sjis("表示:予定"), Sjis("十分\\")}},
                      SplitRow{"SpacesAndTabsKept", " a\t \r\n", {" a\t "}}),
    RowName{});

TEST_P(LineBreaks, ViewsAndTheCursorGiveTheSameLines) {
    const SplitRow& row = GetParam();
    const std::vector<std::string_view> views = SplitLineViews(row.bytes);
    EXPECT_EQ(Lines(views.begin(), views.end()), row.lines);
    EXPECT_TRUE(HoldsLines(row.bytes, row.lines));
    Lines longer = row.lines;
    longer.push_back("");
    EXPECT_FALSE(HoldsLines(row.bytes, longer));
    if (!row.lines.empty()) {
        Lines changed = row.lines;
        changed.back() += "x";
        EXPECT_FALSE(HoldsLines(row.bytes, changed));
        EXPECT_FALSE(HoldsLines(row.bytes, Lines(row.lines.begin(), row.lines.end() - 1)));
    }
}

TEST_P(LineBreaks, TextPartsHoldTheLinesInOrder) {
    const SplitRow& row = GetParam();
    for (std::size_t parts = 1; parts <= 6; ++parts) {
        Lines joined;
        for (const std::string_view part : TextParts(row.bytes, parts))
            for (std::string& line : SplitLines(part)) joined.push_back(std::move(line));
        EXPECT_EQ(joined, row.lines) << parts << " parts";
    }
}

// A text long enough to be split side by side, with every kind of break and
// empty lines, some of them where two parts meet.
TEST(LineFileSplit, ALongTextSplitInPartsKeepsEveryLineInOrder) {
    const char* const breaks[] = {"\r\n", "\n", "\r\n", "\r"};
    std::string text;
    Lines expected;
    std::string previousBreak;
    for (int i = 0; text.size() < (std::size_t{9} << 20); ++i) {
        std::string line = i % 7 == 0 ? std::string() : "plan " + std::to_string(i) + Sjis(" 予定");
        std::string lineBreak = breaks[i % 4];
        // A CR then an empty line ended by LF would read as one CR LF.
        if (previousBreak == "\r" && line.empty()) lineBreak = "\r\n";
        text += line + lineBreak;
        expected.push_back(std::move(line));
        previousBreak = lineBreak;
    }
    text += "last";
    expected.push_back("last");
    EXPECT_EQ(SplitLines(text), expected);
    const std::vector<std::string_view> views = SplitLineViews(text);
    EXPECT_EQ(Lines(views.begin(), views.end()), expected);
    EXPECT_TRUE(HoldsLines(text, expected));
}

TEST(LineFileRead, MissingFileNamesThePathAsPassed) {
    EXPECT_EQ(MessageOf<FileOpenError>([] { ReadLineFile("no/such/Plan.txt"); }),
              "ファイル no/such/Plan.txt は開けません");
}

struct WriteRow {
    std::string name;
    Lines lines;
    std::string bytes;
};

class LineWrite : public ::testing::TestWithParam<WriteRow> {};

TEST_P(LineWrite, EndsEveryLineInCrLfAndReadsBack) {
    const WriteRow& row = GetParam();
    TempFolder dir;
    std::string path = dir.PathOf("Plan.txt");
    // The old content is longer than what any row writes, so bytes left over from it would show in
    // the ReadBytes check.
    WriteBytes(path, "old content that is longer than the new one\r\n");
    WriteLineFile(path, row.lines);
    EXPECT_EQ(ReadBytes(path), row.bytes);
    EXPECT_EQ(JoinLines(row.lines), row.bytes);
    // Reading back gives the same list because no row holds a break or a NUL inside a line.
    EXPECT_EQ(ReadLineFile(path), row.lines);
}

INSTANTIATE_TEST_SUITE_P(LineFile, LineWrite,
                         ::testing::Values(WriteRow{"NoLinesNoBytes", {}, ""}, WriteRow{"OneLine", {"a"}, "a\r\n"},
                                           WriteRow{"EmptyLines", {"", ""}, "\r\n\r\n"},
                                           WriteRow{"PlanLines",
                                                    {"38766:0:" + Sjis("予定") + ":", "38767:3:x:"},
                                                    "38766:0:" + Sjis("予定") + ":\r\n38767:3:x:\r\n"}),
                         RowName{});

TEST(LineFileWrite, RefusalNamesThePathAsPassed) {
    TempFolder dir;
    // A folder already standing under the file's name makes the creation fail although its parent
    // exists.
    std::filesystem::create_directory(dir.PathOf("Plan.txt"));
    EXPECT_EQ(MessageOf<FileCreateError>([&] { WriteLineFile(dir.PathOf("Plan.txt"), {"a"}); }),
              "ファイル " + dir.PathOf("Plan.txt") + " を作成できません");
    // Here the parent folders do not exist, and the message must quote the relative path
    // unchanged.
    EXPECT_EQ(MessageOf<FileCreateError>([] { WriteLineFile("no/such/folder/Plan.txt", {"a"}); }),
              "ファイル no/such/folder/Plan.txt を作成できません");
}

}  // namespace
}  // namespace zv::test
