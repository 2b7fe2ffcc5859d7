// The conversion on real files, without the window.

#include "tests/converter/PlanFolder.h"

#include "converter/PlanConverter.h"
#include "platform/texts/AtomicFile.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RowName.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace zv::test {
namespace {

using brimsel::TPlanConverter;
using test::PrintTo;

using namespace std::string_literals;

// Stands in for the window: the two display hooks store their arguments instead of showing them,
// so a test can check what the user would have been told. The label and button text hold just the
// latest state, while messages pile up in order.
class RecordingConverter : public TPlanConverter {
public:
    // One entry per message box, as "text/caption", so a single string comparison covers both.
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

// Both clicks, the conversion and the save, with nothing in between.
void ConvertAndSave(RecordingConverter& converter) {
    // The order matters: loading fills the list that the conversion rewrites and the save writes
    // out. An exception from one step leaves this function at once and skips the later ones.
    converter.StartWaiting();
    converter.LoadPlan();
    converter.ConvertLines();
    converter.SavePlan();
}

struct ConversionRow {
    const char* name;
    std::string before;
    std::string after;
};

class ConversionTest : public ::testing::TestWithParam<ConversionRow> {};

// The folder has to come first: its constructor changes the current directory, and LoadPlan and
// SavePlan are given no path.
TEST_P(ConversionTest, RewritesPlanFileInCurrentForm) {
    PlanFolder folder;
    folder.WritePlan(GetParam().before);
    RecordingConverter converter;
    ConvertAndSave(converter);
    EXPECT_EQ(folder.ReadPlan(), GetParam().after);
    // A NUL is damage: the old file is kept beside, and the user told once.
    const bool nul = GetParam().before.find('\0') != std::string::npos;
    // EXPECT_EQ on the count also catches a message repeated by the save after the load has
    // already given it.
    EXPECT_EQ(converter.messages.size(), nul ? 1u : 0u);
    EXPECT_TRUE(converter.Converted);
}

// 0x5C is also the ASCII backslash, so code that examined single bytes for escapes or separators
// would damage this character.
const std::string kHyo = "\x95\x5C";        // 表: second byte is the backslash
const std::string kSo = "\x83\x5C";         // ソ
// Neither byte is 0x3A, the ASCII colon, so a byte search for ":" passes over it.
const std::string kWideColon = "\x81\x46";  // full-width colon, not a colon here

// Exactly one ASCII colon marks an old line: "38766:abc" gets "0:" after its colon and ":" at its
// end, giving "38766:0:abc:". With no colon, or with two or more as in "38766:10:00 meeting", the
// line stays as it is. Breaks come out as CR LF in every row. The NUL row needs the s suffix: a
// plain literal would end at the NUL, and the row would pass without testing it.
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
        ConversionRow{"NulByteEndsTheFile", "38766:a\r\n38767:b\0rest\r\n38768:c\r\n"s, "38766:0:a:\r\n38767:0:b:\r\n"},
        ConversionRow{"OrderAndDuplicatesKept", "38767:b\r\n38766:a\r\n38767:b\r\n",
                      "38767:0:b:\r\n38766:0:a:\r\n38767:0:b:\r\n"},
        ConversionRow{"CurrentFileStillRewritten", "38766:3:abc:\n38767:0:x:", "38766:3:abc:\r\n38767:0:x:\r\n"},
        ConversionRow{"EmptyFileStaysEmpty", "", ""}),
    RowName{});

// A UTF-16 Plan.txt (ASCII text with a NUL after each byte) reads as its first
// character alone; the bytes the save drops are kept beside it.
TEST(ConversionTest, AFileWithANulIsKeptBesideBeforeTheSave) {
    PlanFolder folder;
    // The literal is cut into pieces so that no escape swallows the digit after it: "\0" followed
    // by 7 or 6 would be read as a longer octal escape, and "\xFE" followed by 3 as a longer hex
    // one. The s suffix keeps the NULs, 20 bytes in all.
    const std::string utf16 =
        "\xFF\xFE"
        "3\0"
        "8\0"
        "7\0"
        "6\0"
        "6\0"
        ":\0"
        "a\0"
        "\r\0\n\0"s;
    folder.WritePlan(utf16);
    RecordingConverter converter;
    ConvertAndSave(converter);
    std::vector<std::string> copies;
    // The end of the copy's name is not fixed, so it is looked for by its beginning.
    for (const std::string& name : folder.Names())
        if (name.rfind("Plan.txt.damaged-", 0) == 0) copies.push_back(name);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(folder.PathOf(copies[0])), utf16);
    ASSERT_EQ(converter.messages.size(), 1u);
    // The message has to name the copy, or the user could not find the kept bytes.
    EXPECT_NE(converter.messages[0].find(copies[0]), std::string::npos) << converter.messages[0];
    EXPECT_NE(converter.messages[0].find("/予定ファイル"), std::string::npos);
}

// Windows ignores letter case in names: a "PLAN.TXT" copied over is the plan file.
TEST(ConversionTest, APlanFileNamedInOtherCaseIsConvertedUnderItsOwnName) {
    PlanFolder folder;
    WriteBytes(folder.PathOf("PLAN.TXT"), "38766:a\r\n");
    RecordingConverter converter;
    ConvertAndSave(converter);
    EXPECT_TRUE(converter.messages.empty());
    // No second file may appear beside the one found, or the folder would hold both an old and a
    // converted plan.
    EXPECT_FALSE(std::filesystem::exists(folder.Plan()));
    EXPECT_EQ(ReadBytes(folder.PathOf("PLAN.TXT")), "38766:0:a:\r\n");
}

TEST(ConversionTest, NoPlanFileIsReportedAndConvertsNothing) {
    PlanFolder folder;
    RecordingConverter converter;
    // The steps are called one by one because ConvertAndSave would go on to save.
    converter.StartWaiting();
    converter.LoadPlan();
    ASSERT_EQ(converter.messages.size(), 1u);
    EXPECT_EQ(converter.messages[0], "Plan.txtがありません/読み込みエラー");
    converter.ConvertLines();
    // Converting an empty list is allowed and still ends in the converted state.
    EXPECT_EQ(converter.Lines->Count(), 0);
    EXPECT_EQ(converter.label, "変換終了");
}

TEST(ConversionTest, UnreadablePlanLeavesTheListAndStateAlone) {
    PlanFolder folder;
    folder.WritePlan("38766:a\r\n");
    // Another program holding the file for writing.
    int fd = ::open(folder.Plan().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // A flock lock belongs to the open file description, so this one also blocks another open of
    // the file within the same process. LOCK_NB makes the test fail instead of hang if the lock is
    // taken.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    RecordingConverter converter;
    converter.StartWaiting();
    EXPECT_EQ(MessageOf<FileOpenError>([&] { converter.LoadPlan(); }), "ファイル Plan.txt は開けません");
    ::close(fd);
    EXPECT_EQ(converter.Lines->Count(), 0);
    EXPECT_FALSE(converter.Converted);
}


// Another program (Korvel, an editor) wrote Plan.txt between the two clicks.
struct ChangedBetweenClicksRow {
    const char* name;
    // "<gone>" in either of the first two fields means that there is no file at that click.
    std::string atFirstClick, atSecondClick, saved;
};

class ChangedBetweenClicks : public ::testing::TestWithParam<ChangedBetweenClicksRow> {};

// The save must not simply write the list from the first click. In LineRemoved that list holds
// 38766 and 38767, but the file has since lost 38766, so just "38767:0:b:" may be saved; otherwise
// the deleted entry would come back.
TEST_P(ChangedBetweenClicks, SavesTheFileAsItIsNowConverted) {
    const ChangedBetweenClicksRow& row = GetParam();
    PlanFolder folder;
    const bool noneAtFirst = row.atFirstClick == "<gone>";
    if (!noneAtFirst) folder.WritePlan(row.atFirstClick);
    RecordingConverter converter;
    converter.StartWaiting();
    converter.LoadPlan();  // with no file the user is told so
    converter.ConvertLines();
    if (row.atSecondClick == "<gone>")
        std::filesystem::remove(folder.Plan());
    else
        folder.WritePlan(row.atSecondClick);
    converter.SavePlan();
    EXPECT_EQ(folder.ReadPlan(), row.saved);
    // A file missing at the first click is reported once; one that vanishes before the second is
    // not reported.
    EXPECT_EQ(converter.messages.size(), noneAtFirst ? 1u : 0u);
}

// FileDeleted is the case where the converted list itself is written, since there is no newer file
// to take over.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChangedBetweenClicks,
    ::testing::Values(
        ChangedBetweenClicksRow{"LineAddedInCurrentForm", "38766:a\r\n", "38766:a\r\n38767:2:added by Korvel:\r\n",
                                "38766:0:a:\r\n38767:2:added by Korvel:\r\n"},
        ChangedBetweenClicksRow{"LineAddedInPreviousForm", "38766:a\r\n", "38766:a\r\n38767:b\r\n",
                                "38766:0:a:\r\n38767:0:b:\r\n"},
        ChangedBetweenClicksRow{"LineRemoved", "38766:a\r\n38767:b\r\n", "38767:b\r\n", "38767:0:b:\r\n"},
        ChangedBetweenClicksRow{"OnlyBreaksChanged", "38766:a\r\n", "38766:a\n", "38766:0:a:\r\n"},
        ChangedBetweenClicksRow{"FileDeleted", "38766:a\r\n", "<gone>", "38766:0:a:\r\n"},
        ChangedBetweenClicksRow{"FileCreatedAfterNoneWasThere", "<gone>", "38767:b\r\n", "38767:0:b:\r\n"}),
    RowName{});

// Korvel saves between Brimsel's last read and its rename, twice: each time
// the file is read and converted again, so Korvel's lines stay.
TEST(ChangedDuringTheSave, IsReadAndConvertedAgain) {
    PlanFolder folder;
    folder.WritePlan("38766:a\r\n");
    RecordingConverter converter;
    converter.StartWaiting();
    converter.LoadPlan();
    converter.ConvertLines();
    int saves = 0;
    ScopedFileFaults faults(FileFaults{.beforeCommit = [&] {
        if (saves < 2) {
            std::string bytes = ReadBytes(folder.Plan());
            bytes += "38767:0:korvel " + std::to_string(++saves) + ":\r\n";
            WriteBytes(folder.Plan() + ".other", bytes);
            std::filesystem::rename(folder.Plan() + ".other", folder.Plan());
        }
        return 0;
    }});
    converter.SavePlan();
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(folder.ReadPlan(), "38766:0:a:\r\n38767:0:korvel 1:\r\n38767:0:korvel 2:\r\n");
}

}  // namespace
}  // namespace zv::test
