// The conversion on real files, without the window.

#include "PlanFolder.h"

#include "converter/PlanConverter.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

namespace brimsel {
namespace {

using namespace std::string_literals;

class RecordingConverter : public TPlanConverter {
public:
    std::vector<std::string> messages;
    std::string label, button;

protected:
    void ShowState(std::string_view l, std::string_view b) override {
        label = l;
        button = b;
    }
    void ShowMessage(std::string_view text, std::string_view caption) override {
        messages.push_back(std::string(text) + "/" + std::string(caption));
    }
};

struct ConversionRow {
    const char* name;
    std::string before;
    std::string after;
    friend void PrintTo(const ConversionRow& row, std::ostream* out) { *out << row.name; }
};

class ConversionTest : public ::testing::TestWithParam<ConversionRow> {};

TEST_P(ConversionTest, RewritesPlanFileInCurrentForm) {
    test::PlanFolder folder;
    folder.WritePlan(GetParam().before);
    RecordingConverter converter;
    converter.StartWaiting();
    converter.LoadPlan();
    converter.ConvertLines();
    converter.SavePlan();
    EXPECT_EQ(folder.ReadPlan(), GetParam().after);
    EXPECT_TRUE(converter.messages.empty());
    EXPECT_TRUE(converter.Converted);
}

const std::string kHyo = "\x95\x5C";     // 表: second byte is the backslash
const std::string kSo = "\x83\x5C";      // ソ
const std::string kWideColon = "\x81\x46";  // full-width colon, not a colon here

INSTANTIATE_TEST_SUITE_P(
    Lines, ConversionTest,
    ::testing::Values(
        ConversionRow{"OldLine", "38766:abc\r\n", "38766:0:abc:\r\n"},
        ConversionRow{"OldLineWithEmptyText", "38766:\r\n", "38766:0::\r\n"},
        ConversionRow{"DayFieldNotExamined", ":abc\r\n", ":0:abc:\r\n"},
        ConversionRow{"CurrentFormUnchanged", "38766:3:abc:\r\n", "38766:3:abc:\r\n"},
        ConversionRow{"TextWithColonUnchanged", "38766:10:00 meeting\r\n", "38766:10:00 meeting\r\n"},
        ConversionRow{"NoColonUnchanged", "stray text\r\n", "stray text\r\n"},
        ConversionRow{"EmptyLinesKept", "\r\n38766:a\r\n\r\n", "\r\n38766:0:a:\r\n\r\n"},
        ConversionRow{"ShiftJisBytesPassThrough", "38766:" + kHyo + kSo + "\\\r\n",
                      "38766:0:" + kHyo + kSo + "\\:\r\n"},
        ConversionRow{"FullWidthColonIsNoColon", "38766" + kWideColon + "abc\r\n38766:" + kWideColon + "x\r\n",
                      "38766" + kWideColon + "abc\r\n38766:0:" + kWideColon + "x:\r\n"},
        ConversionRow{"LfBreaks", "38766:a\n38767:b\n", "38766:0:a:\r\n38767:0:b:\r\n"},
        ConversionRow{"CrBreaks", "38766:a\r38767:b\r", "38766:0:a:\r\n38767:0:b:\r\n"},
        ConversionRow{"NoFinalBreak", "38766:a\r\n38767:b", "38766:0:a:\r\n38767:0:b:\r\n"},
        ConversionRow{"LfCrIsTwoBreaks", "38766:a\n\r38767:b", "38766:0:a:\r\n\r\n38767:0:b:\r\n"},
        ConversionRow{"NulByteEndsTheFile", "38766:a\r\n38767:b\0rest\r\n38768:c\r\n"s,
                      "38766:0:a:\r\n38767:0:b:\r\n"},
        ConversionRow{"OrderAndDuplicatesKept", "38767:b\r\n38766:a\r\n38767:b\r\n",
                      "38767:0:b:\r\n38766:0:a:\r\n38767:0:b:\r\n"},
        ConversionRow{"CurrentFileStillRewritten", "38766:3:abc:\n38767:0:x:", "38766:3:abc:\r\n38767:0:x:\r\n"},
        ConversionRow{"EmptyFileStaysEmpty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConversionTest, NoPlanFileIsReportedAndConvertsNothing) {
    test::PlanFolder folder;
    RecordingConverter converter;
    converter.StartWaiting();
    converter.LoadPlan();
    ASSERT_EQ(converter.messages.size(), 1u);
    EXPECT_EQ(converter.messages[0], "Plan.txtがありません/読み込みエラー");
    converter.ConvertLines();
    EXPECT_EQ(converter.Lines->Count(), 0);
    EXPECT_EQ(converter.label, "変換終了");
}

TEST(ConversionTest, UnreadablePlanLeavesTheListAndStateAlone) {
    test::PlanFolder folder;
    folder.WritePlan("38766:a\r\n");
    // Another program holding the file for writing.
    int fd = ::open(folder.Plan().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    RecordingConverter converter;
    converter.StartWaiting();
    try {
        converter.LoadPlan();
        ADD_FAILURE() << "the locked file was read";
    } catch (const zv::FileOpenError& error) {
        EXPECT_STREQ(error.what(), "ファイル Plan.txt は開けません");
    }
    ::close(fd);
    EXPECT_EQ(converter.Lines->Count(), 0);
    EXPECT_FALSE(converter.Converted);
}

}  // namespace
}  // namespace brimsel
