#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/texts/DateTime.h"
#include "platform/texts/Errors.h"
#include "schedule/PlanFile.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/StringListOf.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

using test::PrintTo;


constexpr TDateTime kToday = 38766;  // 18 February 2006

// Fixes today's date, from which SavePlan works out which lines are too old; with the real date
// the expected files would change from day to day.
class PinnedToday : public ::testing::Test {
protected:
    PinnedToday() {
        SetTodayForTesting([] { return kToday; });
    }
    // The pinned date is held outside the fixture, so it has to be taken off here or it would
    // carry over into later tests.
    ~PinnedToday() override { SetTodayForTesting(nullptr); }
    TempFolder folder;
};

// ---- Loading ----

using LoadPlanFileTest = PinnedToday;

// A file that is not there is no error. The list is emptied all the same, so plans from an earlier
// load do not remain.
TEST_F(LoadPlanFileTest, AbsentFileGivesNoPlans) {
    StringList plans = ListOf({"38766:0:stale:"});
    LoadPlanFile(folder.PathOf("Plan.txt"), plans);
    EXPECT_EQ(plans.Count(), 0);
}

// CR LF, LF alone and CR alone each end a line, and the last line needs no ending. The two CR LF
// in a row give the blank line in the result. Nothing is sorted, checked or dropped while loading.
TEST_F(LoadPlanFileTest, KeepsFileOrderAndEveryLineUnexamined) {
    WriteBytes(folder.PathOf("Plan.txt"), "38767:0:b:\r\n\r\n38766:0:a:\nnot a plan\r38765");
    StringList plans;
    LoadPlanFile(folder.PathOf("Plan.txt"), plans);
    EXPECT_EQ(plans.Items(), (std::vector<std::string>{"38767:0:b:", "", "38766:0:a:", "not a plan", "38765"}));
}

// Only absence means "no plans". Something that exists but cannot be opened as a file must be
// reported, or a later save would start from an empty list.
TEST_F(LoadPlanFileTest, FolderOfThatNameIsAnOpenError) {
    std::filesystem::create_directory(folder.PathOf("Plan.txt"));
    StringList plans;
    EXPECT_THROW(LoadPlanFile(folder.PathOf("Plan.txt"), plans), FileOpenError);
}

// ---- Line order ----

TEST(PlanOrderTest, DaysInOrderAndLeadDaysComparedAsText) {
    // Sorting compares whole lines as text. With day numbers of equal length that is also the
    // order of the days, but lead days 10 come before 2, because "1" is less than "2".
    StringList plans = ListOf({"38766:2:c:", "38766:10:b:", "38766:0:a:", "38765:0:x:"});
    plans.Sort();
    EXPECT_EQ(plans.Items(), (std::vector<std::string>{"38765:0:x:", "38766:0:a:", "38766:10:b:", "38766:2:c:"}));
}

// ---- SavePlan: the purge of leading old lines ----

struct PurgeRow {
    // A list before saving, the number of days to keep, and the exact bytes expected in the file.
    const char* name;
    std::int16_t keepDays;
    std::vector<std::string> lines;
    std::string file;  // what Plan.txt holds afterwards
};

class SavePlanPurgeTest : public PinnedToday, public ::testing::WithParamInterface<PurgeRow> {};

TEST_P(SavePlanPurgeTest, DropsOldLeadingLinesThenWrites) {
    const PurgeRow& row = GetParam();
    StringList plans = ListOf(row.lines);
    ASSERT_NO_THROW(SavePlan(plans, row.keepDays, folder.Dir()));
    EXPECT_EQ(ReadBytes(folder.PathOf("Plan.txt")), row.file);
    StringList reloaded;
    LoadPlanFile(folder.PathOf("Plan.txt"), reloaded);
    // SavePlan removes the old lines from the caller's list as well, so the list and the file
    // agree afterwards.
    EXPECT_EQ(reloaded.Items(), plans.Items());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SavePlanPurgeTest,
    ::testing::Values(
        PurgeRow{"ExactlyKeepDaysOldStays", 30, {"38736:0:a:", "38766:0:b:"}, "38736:0:a:\r\n38766:0:b:\r\n"},
        PurgeRow{"OneDayOlderIsDropped", 30, {"38735:0:a:", "38736:0:b:"}, "38736:0:b:\r\n"},
        PurgeRow{
            "StopsAtFirstKeptLine", 30, {"38700:0:a:", "38736:0:b:", "38700:0:c:"}, "38736:0:b:\r\n38700:0:c:\r\n"},
        // Below zero (a hand-edited file; 32768 reads back as -32768) only
        // the past goes: never today or later.
        PurgeRow{"NegativeKeepDaysKeepsTodayAndLater",
                 -1,
                 {"38765:0:past:", "38766:0:a:", "38767:0:b:"},
                 "38766:0:a:\r\n38767:0:b:\r\n"},
        PurgeRow{"MostNegativeKeepDaysKeepsTheFuture",
                 -32768,
                 {"38766:0:a:", "99999:0:far:"},
                 "38766:0:a:\r\n99999:0:far:\r\n"},
        PurgeRow{"ZeroKeepDaysKeepsToday", 0, {"38765:0:past:", "38766:0:a:"}, "38766:0:a:\r\n"},
        PurgeRow{"AllOldGivesEmptyFile", 30, {"10000:0:a:", "38000:0:b:"}, ""},
        PurgeRow{"NoPlansGivesEmptyFile", 30, {}, ""},
        PurgeRow{"PreviousEditionFormPurgedLikeAnyOther", 30, {"38700:old", "38766:now"}, "38766:now\r\n"},
        // Days the slots read (a space, a sign) count as the slots read them:
        // today and tomorrow stay, the past goes.
        PurgeRow{"LeadingSpaceTodayIsKept", 30, {" 38766:0:a:", "38766:0:b:"}, " 38766:0:a:\r\n38766:0:b:\r\n"},
        PurgeRow{"SignedTomorrowIsKept", 30, {"+38767:0:a:", "38766:0:b:"}, "+38767:0:a:\r\n38766:0:b:\r\n"},
        PurgeRow{"SignedPastIsDropped", 30, {" 38000:0:old:", "+38001:0:old:", "38766:0:b:"}, "38766:0:b:\r\n"},
        // A day nothing can read is kept, and the purge goes on past it.
        PurgeRow{"UnreadableDayIsKeptAndThePurgeGoesOn",
                 30,
                 {"", "$B18F:0:hex:", "38000:0:old:", "x:0:y:", "38766:0:a:"},
                 "\r\n$B18F:0:hex:\r\nx:0:y:\r\n38766:0:a:\r\n"},
        PurgeRow{"DigitsOnlyTodayIsKept", 30, {"38766", "38766:0:a:"}, "38766\r\n38766:0:a:\r\n"}),
    RowName{});

// The old contents are longer than the new, so a save that wrote over them without cutting the
// file would leave a tail.
TEST_F(PinnedToday, SavePlanReplacesOldFile) {
    WriteBytes(folder.PathOf("Plan.txt"), "old contents that are much longer than the new ones\r\n");
    StringList plans = ListOf({"38766:0:a:"});
    SavePlan(plans, 30, folder.Dir());
    EXPECT_EQ(ReadBytes(folder.PathOf("Plan.txt")), "38766:0:a:\r\n");
}

TEST_F(PinnedToday, SaveIntoMissingFolderIsCreateErrorNamingThePath) {
    StringList plans = ListOf({"38766:0:a:"});
    // The folder is passed with its closing slash, as the file name is joined on directly; the
    // message shows the path in the same form.
    const std::string base = folder.Dir() + "missing/";
    EXPECT_EQ(MessageOf<FileCreateError>([&] { SavePlan(plans, 30, base); }),
              "ファイル " + base + "Plan.txt を作成できません");
}

}  // namespace
}  // namespace zv::test
