#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/texts/Errors.h"
#include "schedule/PlanFileRecord.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/StringListOf.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

// ---- the merge, as multisets of byte strings ----

struct MergeRow {
    // One case of the three-way merge, used in the name of the test as well.
    std::string name;
    Lines disk, base, mine;
    Lines merged;
};

class PlanMerge : public ::testing::TestWithParam<MergeRow> {};

TEST_P(PlanMerge, KeepsTheDiskAndEveryChangeOfMine) {
    const MergeRow& row = GetParam();
    EXPECT_EQ(MergePlanLines(row.disk, row.base, row.mine), row.merged);
}

// Each distinct line is settled by its count in mine less its count in base. For TwinAddedByMe
// that is 2 - 1, so one more twin is appended; for OneOfTwinsRemovedByMe it is 1 - 2, so one twin
// leaves the disk's lines. A removal that finds no such line on the disk has no effect, as in
// RewrittenOnDiskAndRemovedByMe. In DiskEmptied the two unchanged lines stay gone and only the new
// one is written.
INSTANTIATE_TEST_SUITE_P(
    PlanFileRecord, PlanMerge,
    ::testing::Values(MergeRow{"NothingChangedAnywhere",
                               {"1:0:a:", "2:0:b:"},
                               {"1:0:a:", "2:0:b:"},
                               {"1:0:a:", "2:0:b:"},
                               {"1:0:a:", "2:0:b:"}},
                      MergeRow{
                          "OnlyTheDiskChanged", {"1:0:a:", "3:0:c:"}, {"1:0:a:"}, {"1:0:a:"}, {"1:0:a:", "3:0:c:"}},
                      MergeRow{"AddedOnBothSides",
                               {"1:0:a:", "3:0:disk:"},
                               {"1:0:a:"},
                               {"1:0:a:", "2:0:mine:"},
                               {"1:0:a:", "3:0:disk:", "2:0:mine:"}},
                      MergeRow{"RemovedByMe",
                               {"1:0:a:", "2:0:b:", "3:0:disk:"},
                               {"1:0:a:", "2:0:b:"},
                               {"1:0:a:"},
                               {"1:0:a:", "3:0:disk:"}},
                      MergeRow{"RemovedOnBothSides", {"1:0:a:"}, {"1:0:a:", "2:0:b:"}, {"1:0:a:"}, {"1:0:a:"}},
                      MergeRow{"RewrittenByMe",
                               {"1:0:a:", "3:0:disk:"},
                               {"1:0:a:"},
                               {"1:0:A rewritten:"},
                               {"3:0:disk:", "1:0:A rewritten:"}},
                      MergeRow{"RewrittenOnDiskAndRemovedByMe", {"1:0:disk's a:"}, {"1:0:a:"}, {}, {"1:0:disk's a:"}},
                      // The same line typed into both: each side added one.
                      MergeRow{"SameLineAddedOnBothSides",
                               {"1:0:a:", "2:0:same:"},
                               {"1:0:a:"},
                               {"1:0:a:", "2:0:same:"},
                               {"1:0:a:", "2:0:same:", "2:0:same:"}},
                      MergeRow{"OneOfTwinsRemovedByMe",
                               {"2:0:twin:", "2:0:twin:", "3:0:disk:"},
                               {"2:0:twin:", "2:0:twin:"},
                               {"2:0:twin:"},
                               {"2:0:twin:", "3:0:disk:"}},
                      MergeRow{"TwinAddedByMe",
                               {"2:0:twin:", "3:0:disk:"},
                               {"2:0:twin:"},
                               {"2:0:twin:", "2:0:twin:"},
                               {"2:0:twin:", "3:0:disk:", "2:0:twin:"}},
                      // Only the count matters, not where a line stands.
                      MergeRow{"SortedByMeOnly",
                               {"2:0:b:", "1:0:a:", "3:0:disk:"},
                               {"2:0:b:", "1:0:a:"},
                               {"1:0:a:", "2:0:b:"},
                               {"2:0:b:", "1:0:a:", "3:0:disk:"}},
                      MergeRow{"DiskEmptied", {}, {"1:0:a:", "2:0:b:"}, {"1:0:a:", "2:0:b:", "4:0:new:"}, {"4:0:new:"}},
                      MergeRow{"LinesDifferingInBytesOnly", {"1:0:a:", "1:0:a: "}, {"1:0:a:"}, {}, {"1:0:a: "}}),
    RowName{});

// ---- the record on real files ----

class PlanFileRecordTest : public ::testing::Test {
protected:
    PlanFileRecordTest() { SetPlanSettleTimeForTesting(std::chrono::milliseconds(0)); }
    ~PlanFileRecordTest() override { SetPlanSettleTimeForTesting(std::nullopt); }
    TempFolder folder;
    std::string path = folder.PathOf("Plan.txt");
    PlanFileRecord record;

    // What another program does: a new file renamed over the old one.
    void ReplaceAtomically(const std::string& bytes) {
        // The bytes are complete under another name before the rename, and both names are in one
        // folder, so a reader finds either the whole old file or the whole new one.
        WriteBytes(folder.PathOf("other.tmp"), bytes);
        std::filesystem::rename(folder.PathOf("other.tmp"), path);
    }
};

// Until a load has been reported, the record has neither a path nor known lines to compare with,
// so an existing file must not be taken for a change.
TEST_F(PlanFileRecordTest, NothingIsTakenInBeforeTheFileWasLoaded) {
    WriteBytes(path, "1:0:a:\r\n");
    StringList plans;
    EXPECT_FALSE(record.Known());
    EXPECT_FALSE(record.ChangedAndSettled());
    EXPECT_FALSE(record.TakeInChangesOnDisk(plans));
    EXPECT_EQ(plans.Count(), 0);
}

// Each call of ChangedAndSettled is one step: it compares the file with the state seen at the call
// before. The first call after a change can only note the new state; the second finds it unchanged
// and reports it.
TEST_F(PlanFileRecordTest, AChangeCountsOnceItHasHeldStillForAStep) {
    WriteBytes(path, "1:0:a:\r\n");
    record.Loaded(path, {"1:0:a:"});
    EXPECT_FALSE(record.ChangedAndSettled());

    ReplaceAtomically("1:0:a:\r\n2:0:b:\r\n");
    EXPECT_FALSE(record.ChangedAndSettled()) << "first seen: it may still be written";
    EXPECT_TRUE(record.ChangedAndSettled());

    StringList plans = ListOf({"1:0:a:"});
    EXPECT_TRUE(record.TakeInChangesOnDisk(plans));
    EXPECT_EQ(plans.Items(), (Lines{"1:0:a:", "2:0:b:"}));
    // Taking the change in makes the file's present state the known one, otherwise the same change
    // would be reported at each further step.
    EXPECT_FALSE(record.ChangedAndSettled()) << "taken in: nothing new";
}

// The file differs at each of the first two steps, so the waiting starts again with the second
// write. Without that, the cut-off line "2:0" could have been read as a plan.
TEST_F(PlanFileRecordTest, AFileStillChangingIsNotTakenYet) {
    WriteBytes(path, "1:0:a:\r\n");
    record.Loaded(path, {"1:0:a:"});
    WriteBytes(path, "1:0:a:\r\n2:0");
    EXPECT_FALSE(record.ChangedAndSettled());
    WriteBytes(path, "1:0:a:\r\n2:0:b:\r\n");
    EXPECT_FALSE(record.ChangedAndSettled()) << "changed again since the last step";
    EXPECT_TRUE(record.ChangedAndSettled());
}

TEST_F(PlanFileRecordTest, ARewriteInPlaceIsTakenIn) {
    WriteBytes(path, "1:0:a:\r\n");
    record.Loaded(path, {"1:0:a:"});
    // Truncated and written, the same file; of another length, since two
    // writes within one tick of the file-system clock leave the same times.
    WriteBytes(path, "1:0:bb:\r\n");
    EXPECT_FALSE(record.ChangedAndSettled());
    EXPECT_TRUE(record.ChangedAndSettled());
    StringList plans = ListOf({"1:0:a:"});
    EXPECT_TRUE(record.TakeInChangesOnDisk(plans));
    EXPECT_EQ(plans.Items(), (Lines{"1:0:bb:"}));
}

// The record keeps the file's bytes, not its lines: the same lines with
// other breaks are no change, and my unsorted plans keep their order.
TEST_F(PlanFileRecordTest, TheSameLinesWithOtherBreaksChangeNothing) {
    StringList plans;
    WriteBytes(path, "2:0:b:\n1:0:a:\n");
    record.Load(path, plans);
    EXPECT_EQ(plans.Items(), (Lines{"2:0:b:", "1:0:a:"}));
    plans.Items() = {"1:0:a:", "2:0:b:"};
    ReplaceAtomically("2:0:b:\r\n1:0:a:\r\n");
    EXPECT_FALSE(record.TakeInChangesOnDisk(plans));
    EXPECT_EQ(plans.Items(), (Lines{"1:0:a:", "2:0:b:"}));
    // Remembered as the new bytes: a later change merges against them.
    ReplaceAtomically("2:0:b:\r\n1:0:a:\r\n3:0:c:\r\n");
    EXPECT_TRUE(record.TakeInChangesOnDisk(plans));
    EXPECT_EQ(plans.Items(), (Lines{"2:0:b:", "1:0:a:", "3:0:c:"}));
}

TEST_F(PlanFileRecordTest, LoadReadsTheFileOrNothingAndRefusesADirectory) {
    StringList plans;
    plans.Items() = {"stale"};
    record.Load(path, plans);
    EXPECT_TRUE(record.Known());
    EXPECT_EQ(plans.Count(), 0) << "missing: no plans";
    WriteBytes(path, std::string("1:0:a:\r\n2:0:b\0junk", 18));
    record.Load(path, plans);
    EXPECT_EQ(plans.Items(), (Lines{"1:0:a:", "2:0:b"}));
    EXPECT_TRUE(record.KeepDamagedCopy()) << "the bytes after the NUL are kept beside";
    PlanFileRecord other;
    std::filesystem::create_directory(folder.PathOf("dir"));
    EXPECT_THROW(other.Load(folder.PathOf("dir"), plans), FileOpenError);
    EXPECT_FALSE(other.Known());
}

// Known were a and b, and in memory a was removed and mine added. The file now has a, b and disk;
// less a and with mine at the end this gives b, disk, mine. The taking in does not depend on an
// earlier call of ChangedAndSettled.
TEST_F(PlanFileRecordTest, MyUnsavedChangesSurviveTheTakingIn) {
    WriteBytes(path, "1:0:a:\r\n2:0:b:\r\n");
    record.Loaded(path, {"1:0:a:", "2:0:b:"});
    ReplaceAtomically("1:0:a:\r\n2:0:b:\r\n3:0:disk:\r\n");
    StringList plans = ListOf({"2:0:b:", "4:0:mine:"});  // removed a, added mine
    EXPECT_TRUE(record.TakeInChangesOnDisk(plans));
    EXPECT_EQ(plans.Items(), (Lines{"2:0:b:", "3:0:disk:", "4:0:mine:"}));
    // Remembered now: the disk's lines, so the same change is not taken twice.
    EXPECT_FALSE(record.TakeInChangesOnDisk(plans));
}

// The disappearance is reported as a settled change, but taking it in leaves the list alone.
// Treated as an empty file it would merge to nothing, since line a is in both the known lines and
// mine, and all plans would be lost.
TEST_F(PlanFileRecordTest, AFileThatVanishedIsNotAnEmptyPlanList) {
    WriteBytes(path, "1:0:a:\r\n");
    record.Loaded(path, {"1:0:a:"});
    std::filesystem::remove(path);
    EXPECT_FALSE(record.ChangedAndSettled());
    EXPECT_TRUE(record.ChangedAndSettled());
    StringList plans = ListOf({"1:0:a:"});
    EXPECT_FALSE(record.TakeInChangesOnDisk(plans));
    EXPECT_EQ(plans.Items(), (Lines{"1:0:a:"}));
    // Back with the same lines (a sync tool's delete and create): nothing to do.
    WriteBytes(path, "1:0:a:\r\n");
    EXPECT_FALSE(record.TakeInChangesOnDisk(plans));
    EXPECT_EQ(plans.Items(), (Lines{"1:0:a:"}));
}

// A load may be reported for a file that does not exist, with no lines. When the file then
// appears, all its lines are new against that empty base.
TEST_F(PlanFileRecordTest, AFileThatAppearsIsTakenIn) {
    record.Loaded(path, {});
    WriteBytes(path, "5:0:new:\r\n");
    StringList plans;
    EXPECT_TRUE(record.TakeInChangesOnDisk(plans));
    EXPECT_EQ(plans.Items(), (Lines{"5:0:new:"}));
}

// With the real settle time: a file renamed over the plan file was complete
// before it got the name, one written in place may still be growing.
TEST_F(PlanFileRecordTest, OnlyAFileWrittenInPlaceMustHoldStillASecond) {
    SetPlanSettleTimeForTesting(std::nullopt);
    WriteBytes(path, "1:0:a:\r\n");
    record.Loaded(path, {"1:0:a:"});
    EXPECT_TRUE(record.UpToDate());
    WriteBytes(path, "1:0:a:\r\n2:0:in place:\r\n");
    EXPECT_FALSE(record.UpToDate());
    EXPECT_FALSE(record.HeldStill());
    EXPECT_FALSE(record.ChangedAndSettled());
    EXPECT_FALSE(record.ChangedAndSettled()) << "seen twice, but not yet for a second";

    StringList plans = ListOf({"1:0:a:"});
    EXPECT_TRUE(record.TakeInChangesOnDisk(plans));
    EXPECT_TRUE(record.UpToDate());
    ReplaceAtomically("1:0:a:\r\n2:0:in place:\r\n3:0:renamed:\r\n");
    EXPECT_TRUE(record.HeldStill());
    EXPECT_FALSE(record.ChangedAndSettled()) << "first seen";
    EXPECT_TRUE(record.ChangedAndSettled()) << "seen twice: no second's wait";
}

TEST_F(PlanFileRecordTest, ASavedListIsWhatTheFileHolds) {
    WriteBytes(path, "1:0:a:\r\n");
    record.Loaded(path, {"1:0:a:"});
    WriteBytes(path, "1:0:a:\r\n9:0:saved:\r\n");
    // Reported after the file has been written and without a path, which the record keeps from the
    // load.
    record.Saved({"1:0:a:", "9:0:saved:"});
    EXPECT_FALSE(record.ChangedAndSettled());
    StringList plans = ListOf({"1:0:a:", "9:0:saved:"});
    EXPECT_FALSE(record.TakeInChangesOnDisk(plans));
}

// A folder cannot be read as a plan file. Here it is passed over quietly and the list stays,
// whereas LoadPlanFile answers a folder with the open error.
TEST_F(PlanFileRecordTest, AFolderInThePlaceOfTheFileChangesNothing) {
    WriteBytes(path, "1:0:a:\r\n");
    record.Loaded(path, {"1:0:a:"});
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    StringList plans = ListOf({"1:0:a:"});
    EXPECT_FALSE(record.TakeInChangesOnDisk(plans));
    EXPECT_EQ(plans.Items(), (Lines{"1:0:a:"}));
}

// Another save holds the file (the lock every save takes): the read is
// refused rather than half-way, and nothing changes.
TEST_F(PlanFileRecordTest, AFileHeldByASaveIsTheOpenErrorAndChangesNothing) {
    WriteBytes(path, "1:0:a:\r\n");
    record.Loaded(path, {"1:0:a:"});
    WriteBytes(path, "1:0:a:\r\n2:0:b:\r\n");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An flock lock belongs to the open file and not to the process, so the one held here also
    // stands in the way when the record opens the same path from this test.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    StringList plans = ListOf({"1:0:a:"});
    EXPECT_THROW(record.TakeInChangesOnDisk(plans), FileOpenError);
    ::close(fd);
    EXPECT_EQ(plans.Items(), (Lines{"1:0:a:"}));
    // The failed attempt must not have marked the new state as known. With the lock released by
    // the close, the same call succeeds.
    EXPECT_TRUE(record.TakeInChangesOnDisk(plans)) << "the next look takes it in";
}

// A save over a file as last read skips reading it again, but not past a
// writer's lock: the save is refused as the read would be, and nothing is
// written; once the lock goes, it saves (days to come: none is purged).
TEST_F(PlanFileRecordTest, ASaveOverAnUnchangedFileStillHonoursAWritersLock) {
    WriteBytes(path, "60000:0:a:\r\n");
    record.Loaded(path, {"60000:0:a:"});
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    StringList plans = ListOf({"60000:0:a:", "60001:0:mine:"});
    EXPECT_THROW(record.Save(plans, 30, [](const std::string&) {}), FileOpenError);
    EXPECT_EQ(ReadBytes(path), "60000:0:a:\r\n");
    ::close(fd);
    EXPECT_TRUE(record.Save(plans, 30, [](const std::string&) {}));
    EXPECT_EQ(ReadBytes(path), "60000:0:a:\r\n60001:0:mine:\r\n");
}

}  // namespace
}  // namespace zv::test
