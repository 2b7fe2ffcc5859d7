// The entry dialog's save against other programs at work on Plan.txt: a name
// that changes on disk, a writer that renames between Korvel's read and
// rename, one that rewrites the file slowly in place, one that holds it
// locked, and a save killed half-way through an in-place rewrite.
#include <gtest/gtest.h>

#include <iterator>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "CalendarFixture.h"
#include "platform/texts/AtomicFile.h"
#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "schedule/PlanFile.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;
using namespace std::chrono_literals;

class PlanSaves : public CalendarFixture {
protected:
    void StartWith(const std::string& name, const Lines& lines) {
        WriteLines(folder.PathOf(name), lines);
        Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    }
    // The entry dialog: what happens while it is open and what the user
    // does to the plan list it commits, then its close.
    void Dialog(const std::function<void(StringList& plans)>& meanwhile) {
        controls.EntryDialog = [this, meanwhile] {
            StringList committed = state.Plans();
            meanwhile(committed);
            return std::optional(committed);
        };
        PointAtDay(12);
        state.ImageFrontDblClick();
    }
    // The watch's timer until the dialog's plans are saved.
    bool WatchUntilSaved(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (state.PlanSavePending()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(50ms);
            WatchStep();
        }
        return true;
    }
    std::size_t Notices() const {
        return static_cast<std::size_t>(std::count_if(controls.Log.begin(), controls.Log.end(),
                                                      [](const std::string& e) { return e.rfind("notice ", 0) == 0; }));
    }
    const std::string mine = Day(2024, 6, 12) + ":0:mine:";
    const std::string theirs = Day(2024, 6, 13) + ":0:theirs:";
    const std::string added = Day(2024, 6, 12) + ":0:added:";
};

// ---- one path for the plan file ----

TEST_F(PlanSaves, PlanTxtReplacedByPLANTXTIsMergedAndSavedThere) {
    StartWith("Plan.txt", {mine});
    Dialog([&](StringList&) {
        fs::remove(folder.PathOf("Plan.txt"));
        WriteLines(folder.PathOf("PLAN.TXT"), {theirs, Day(2024, 6, 20) + ":0:second:"});
    });  // cancelled
    EXPECT_FALSE(fs::exists(folder.PathOf("Plan.txt")));
    EXPECT_EQ(ReadLineFile(folder.PathOf("PLAN.TXT")), (Lines{mine, theirs, Day(2024, 6, 20) + ":0:second:"}));
}

TEST_F(PlanSaves, APlanTxtBesideThePLANTXTReadIsMergedAndBecomesThePlanFile) {
    StartWith("PLAN.TXT", {mine});
    Dialog([&](StringList& plans) {
        WriteLines(folder.PathOf("Plan.txt"), {theirs});
        plans.Add(added);
    });
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), (Lines{added, mine, theirs}));
    EXPECT_EQ(ReadLineFile(folder.PathOf("PLAN.TXT")), (Lines{mine})) << "the old file is left as it was";
}

TEST_F(PlanSaves, TheWatchTakesInANameChangeLikeAnyChange) {
    StartWith("Plan.txt", {mine});
    fs::rename(folder.PathOf("Plan.txt"), folder.PathOf("plan.TXT"));
    WriteLines(folder.PathOf("plan.TXT"), {mine, theirs});
    WatchStep();
    WatchStep();
    EXPECT_EQ(state.Plans().Items(), (Lines{mine, theirs}));
    EXPECT_EQ(state.PlanRecord.Path(), folder.PathOf("plan.TXT"));
}

// ---- compare and swap ----

// Another program renames its own Plan.txt over Korvel's between Korvel's
// read and its rename, three times: each time the save reads and merges again.
TEST_F(PlanSaves, AFileReplacedJustBeforeTheRenameIsMergedAgain) {
    StartWith("Plan.txt", {mine});
    int replaced = 0;
    ScopedFileFaults faults(FileFaults{.beforeCommit = [&] {
        if (replaced < 3) {
            // Past the save's lock, as a program that takes none reads.
            Lines now = SplitLines(ReadBytes(folder.PathOf("Plan.txt")));
            now.push_back(Day(2024, 6, 14) + ":0:other " + std::to_string(++replaced) + ":");
            WriteLines(folder.PathOf("other.tmp"), now);
            fs::rename(folder.PathOf("other.tmp"), folder.PathOf("Plan.txt"));
        }
        return 0;
    }});
    Dialog([&](StringList& plans) { plans.Add(added); });
    EXPECT_EQ(replaced, 3);
    const Lines expected{added, mine, Day(2024, 6, 14) + ":0:other 1:", Day(2024, 6, 14) + ":0:other 2:",
                         Day(2024, 6, 14) + ":0:other 3:"};
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), expected);
    EXPECT_EQ(state.Plans().Items(), expected);
}

// A real writer of its own, in another process, that reads, appends, writes
// a temporary file and renames it every 20 ms, checking (as Korvel does) that
// the file is still what it read just before its rename; against 15 closes.
TEST_F(PlanSaves, FifteenClosesAgainstAWriterEvery20MsLoseNoLine) {
    StartWith("Plan.txt", {mine});
    const std::string path = folder.PathOf("Plan.txt");
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        for (int n = 1; n <= 40; ++n) {
            for (;;) {
                try {
                    const FileStamp read = StampOf(path);
                    Lines now = ReadLineFile(path);
                    if (StampOf(path) != read) continue;
                    now.push_back(Day(2024, 6, 15) + ":0:w" + std::to_string(n) + ":");
                    if (SaveFileIfUnchanged(path, JoinLines(now), read)) break;
                } catch (const PlatformError&) {
                    // Korvel's save holds the file for a moment.
                }
                std::this_thread::sleep_for(1ms);
            }
            std::this_thread::sleep_for(20ms);
        }
        ::_exit(0);
    }
    Lines expected{mine};
    for (int n = 1; n <= 15; ++n) {
        const std::string line = Day(2024, 6, 12) + ":0:k" + std::to_string(n) + ":";
        Dialog([&](StringList& plans) { plans.Add(line); });
        expected.push_back(line);
        std::this_thread::sleep_for(15ms);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int n = 1; n <= 40; ++n) expected.push_back(Day(2024, 6, 15) + ":0:w" + std::to_string(n) + ":");
    Dialog([](StringList&) {});
    Lines onDisk = ReadLineFile(path);
    std::sort(onDisk.begin(), onDisk.end());
    std::sort(expected.begin(), expected.end());
    Lines lost, extra;
    std::set_difference(expected.begin(), expected.end(), onDisk.begin(), onDisk.end(), std::back_inserter(lost));
    std::set_difference(onDisk.begin(), onDisk.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_TRUE(lost.empty()) << testing::PrintToString(lost);
    EXPECT_TRUE(extra.empty()) << testing::PrintToString(extra);
}

// ---- a writer still at work ----

// Truncates Plan.txt and writes it again ten lines every 0.5 s, 41 lines.
void SlowRewrite(const std::string& path, const Lines& lines) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return;
    for (std::size_t at = 0; at < lines.size(); at += 10) {
        const Lines part(lines.begin() + static_cast<std::ptrdiff_t>(at),
                         lines.begin() + static_cast<std::ptrdiff_t>(std::min(at + 10, lines.size())));
        const std::string bytes = JoinLines(part);
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) break;
        if (at + 10 < lines.size()) std::this_thread::sleep_for(500ms);
    }
    ::close(fd);
}

TEST_F(PlanSaves, TheCloseWaitsForASlowWriterAndWritesNothingHalfRead) {
    SetPlanSettleTimeForTesting(std::nullopt);
    Lines lines;
    for (int n = 0; n < 41; ++n) lines.push_back(Day(2024, 6, 20) + ":0:slow " + std::to_string(100 + n) + ":");
    StartWith("Plan.txt", lines);
    std::this_thread::sleep_for(1100ms);  // the start's own file has settled
    std::thread writer([&] { SlowRewrite(folder.PathOf("Plan.txt"), lines); });
    std::this_thread::sleep_for(800ms);
    Dialog([&](StringList& plans) { plans.Add(added); });
    ASSERT_TRUE(WatchUntilSaved(10s));
    writer.join();
    Lines expected = lines;
    expected.insert(expected.begin(), added);
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), expected);
    EXPECT_EQ(Notices(), 0u) << "the writer stopped within a few seconds";
}

TEST_F(PlanSaves, AFileThatKeepsChangingIsToldOnceAndSavedWhenItStops) {
    SetPlanSettleTimeForTesting(std::nullopt);
    StartWith("Plan.txt", {mine});
    std::this_thread::sleep_for(1100ms);
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        // Appends a line every 200 ms, in place.
        for (int n = 0; !stop; ++n) {
            const int fd = ::open(folder.PathOf("Plan.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            const std::string line = Day(2024, 6, 21) + ":0:a" + std::to_string(100 + n) + ":\r\n";
            if (fd >= 0 && ::write(fd, line.data(), line.size()) > 0) ::close(fd);
            std::this_thread::sleep_for(200ms);
        }
    });
    std::this_thread::sleep_for(300ms);  // the writer is at work
    const FileStamp before = StampOf(folder.PathOf("Plan.txt"));
    Dialog([&](StringList& plans) { plans.Add(added); });
    EXPECT_TRUE(state.PlanSavePending());
    EXPECT_EQ(state.Plans().Items(), (Lines{added, mine})) << "sorted as taken in, before any save";
    EXPECT_NE(std::find(state.Plans().Items().begin(), state.Plans().Items().end(), added), state.Plans().Items().end())
        << "the dialog's plan is kept in memory";
    const auto end = std::chrono::steady_clock::now() + 6s;
    while (std::chrono::steady_clock::now() < end) {
        WatchStep();
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(state.PlanSavePending());
    EXPECT_EQ(Notices(), 1u);
    EXPECT_NE(StampOf(folder.PathOf("Plan.txt")).inode, 0u);
    EXPECT_EQ(StampOf(folder.PathOf("Plan.txt")).inode, before.inode) << "never renamed over while changing";
    stop = true;
    writer.join();
    const Lines written = ReadLineFile(folder.PathOf("Plan.txt"));
    ASSERT_TRUE(WatchUntilSaved(5s));
    Lines expected = written;
    expected.push_back(added);
    std::sort(expected.begin(), expected.end());
    Lines onDisk = ReadLineFile(folder.PathOf("Plan.txt"));
    std::sort(onDisk.begin(), onDisk.end());
    EXPECT_EQ(onDisk, expected);
    EXPECT_EQ(Notices(), 1u);
}

// ---- a file that cannot be read ----

TEST_F(PlanSaves, AnUnreadableFileIsReportedOnceAndAgainOnlyAfterItChanged) {
    StartWith("Plan.txt", {mine});
    const std::string path = folder.PathOf("Plan.txt");
    WriteLines(path, {mine, theirs});
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // another program's write lock
    // The boxes twenty steps of the watch's timer would show.
    const auto boxes = [&] {
        int errors = 0;
        for (int step = 0; step < 20; ++step) {
            try {
                WatchStep();
            } catch (const FileOpenError&) {
                ++errors;
            }
        }
        return errors;
    };
    EXPECT_EQ(boxes(), 1);
    // Changed and still locked: told again, once.
    const int append = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(append, 0);
    const std::string more = Day(2024, 6, 22) + ":0:more:\r\n";
    ASSERT_EQ(::write(append, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    ::close(append);
    EXPECT_EQ(boxes(), 1);
    ::close(fd);
    WatchStep();
    WatchStep();
    EXPECT_EQ(state.Plans().Items(), (Lines{mine, theirs, Day(2024, 6, 22) + ":0:more:"}));
}

// ---- a file-sync tool's conflict copies ----

// The names the tools write (Syncthing's, and two others' forms); no tool
// runs here: the copy is written under such a name, as the tool leaves it.
struct CopyRow {
    const char* name;
    const char* file;
};
class ConflictCopyNames : public PlanSaves, public ::testing::WithParamInterface<CopyRow> {};

// Korvel never saw the version both sides started from: every line of the
// copy that Plan.txt lacks is added, none is lost.
TEST_P(ConflictCopyNames, AreTakenInOnceMovedIntoConflictsAndTold) {
    StartWith("Plan.txt", {mine, Day(2024, 6, 20) + ":0:both:"});
    const std::string name = GetParam().file;
    WriteLines(folder.PathOf(name), {Day(2024, 6, 20) + ":0:both:", theirs});
    WatchStep();
    const Lines expected{mine, theirs, Day(2024, 6, 20) + ":0:both:"};
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), expected);
    EXPECT_FALSE(fs::exists(folder.PathOf(name)));
    EXPECT_EQ(ReadLineFile(folder.PathOf("conflicts/" + name)), (Lines{Day(2024, 6, 20) + ":0:both:", theirs}));
    for (int step = 0; step < 3; ++step) WatchStep();
    EXPECT_EQ(Notices(), 1u);
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), expected);
}

INSTANTIATE_TEST_SUITE_P(Tools, ConflictCopyNames,
                         ::testing::Values(CopyRow{"Syncthing", "Plan.sync-conflict-20240612-101530-ABCDEF7.txt"},
                                           CopyRow{"SyncthingOfPLANTXT",
                                                   "PLAN.sync-conflict-20240612-101530-Q2W3E4R.TXT"},
                                           CopyRow{"ConflictedCopy", "Plan (Hana's conflicted copy 2024-06-12).txt"},
                                           CopyRow{"DashConflict", "Plan-conflict-20240612-101530.txt"}),
                         RowName{});

TEST(ConflictCopyName, OnlyTheToolsFormsCount) {
    EXPECT_TRUE(IsPlanConflictCopyName("Plan.sync-conflict-20240612-101530-ABCDEF7.txt"));
    EXPECT_FALSE(IsPlanConflictCopyName("Plan.sync-conflict-2024061-101530-ABCDEF7.txt"));
    EXPECT_FALSE(IsPlanConflictCopyName("Plan.txt"));
    EXPECT_FALSE(IsPlanConflictCopyName("Plan.txt.damaged-20240612-101530"));
    EXPECT_FALSE(IsPlanConflictCopyName("Plans (conflicted copy).txt"));
    EXPECT_FALSE(IsPlanConflictCopyName("Plan (copy).txt"));
}

// Both sides started from a version Korvel read: the other machine removed
// a line and added one, this side added one; a three-way merge keeps both
// additions and the removal.
TEST_F(PlanSaves, AConflictCopyOfAKnownVersionIsMergedThreeWays) {
    const std::string a = Day(2024, 6, 20) + ":0:a:", b = Day(2024, 6, 21) + ":0:b:";
    StartWith("Plan.txt", {a, b});
    WriteLines(folder.PathOf("other.tmp"), {a, b, mine});  // this side's change, as the sync tool brings it
    fs::rename(folder.PathOf("other.tmp"), folder.PathOf("Plan.txt"));
    WatchStep();
    WatchStep();
    ASSERT_EQ(state.Plans().Items(), (Lines{a, b, mine}));
    WriteLines(folder.PathOf("Plan.sync-conflict-20240612-101530-ABCDEF7.txt"), {b, theirs});
    WatchStep();
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), (Lines{mine, theirs, b}));
    EXPECT_EQ(Notices(), 1u);
}

// The tool kept the other side's version: this side's own save is moved
// aside as the copy and the winner put in its place, two steps the watch may
// see apart. The copy's addition comes back, the other side's removal stays.
TEST_F(PlanSaves, ThisSidesOwnSaveMovedAsideAsTheCopyKeepsItsPlans) {
    const std::string a = Day(2024, 6, 20) + ":0:a:", b = Day(2024, 6, 21) + ":0:b:";
    StartWith("Plan.txt", {a, b});
    Dialog([&](StringList& plans) { plans.Add(added); });
    ASSERT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), (Lines{added, a, b}));
    const std::string copy = "Plan.sync-conflict-20240612-101530-ABCDEF7.txt";
    fs::rename(folder.PathOf("Plan.txt"), folder.PathOf(copy));
    WatchStep();
    WriteLines(folder.PathOf("winner.tmp"), {b, theirs});
    fs::rename(folder.PathOf("winner.tmp"), folder.PathOf("Plan.txt"));
    for (int step = 0; step < 4; ++step) WatchStep();
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), (Lines{added, theirs, b}));
    EXPECT_FALSE(fs::exists(folder.PathOf(copy)));
    EXPECT_EQ(Notices(), 1u);
}

// ---- Option.dat ----

// Another program changed one setting while Korvel ran and Korvel changed
// another: the save writes Korvel's change and keeps the other's; a change
// renamed over the file just before Korvel's rename is taken in the same way.
TEST_F(PlanSaves, OptionDatKeepsWhatAnotherProgramChangedMeanwhile) {
    StartWith("Plan.txt", {mine});
    const std::string path = folder.PathOf(kOptionFileName);
    OptionValues theirs;
    ReadOptionFile(path, theirs);
    theirs.KeepDays = 77;
    WriteOptionFile(path, theirs);
    state.SlotOffset1 = 3;
    int replaced = 0;
    ScopedFileFaults faults(FileFaults{.beforeCommit = [&] {
        if (replaced++ == 0) {
            OptionValues again = theirs;
            again.SlotOffset2 = 5;
            WriteOptionFile(path + ".other", again);
            fs::rename(path + ".other", path);
        }
        return 0;
    }});
    state.SaveOptions();
    OptionValues saved;
    ReadOptionFile(path, saved);
    EXPECT_EQ(saved.SlotOffset1, 3);
    EXPECT_EQ(saved.KeepDays, 77);
    EXPECT_EQ(saved.SlotOffset2, 5);
}

// ---- an in-place rewrite killed half-way ----

// A Plan.txt with a second hard link is rewritten in place; the save is
// killed just after the write that holds its first changed byte. The next
// start takes the kept copy back before it reads the file: nothing lost,
// nothing twice.
TEST_F(PlanSaves, AnInPlaceRewriteKilledAtItsFirstChangedByteIsTakenBackAtTheNextStart) {
    StateFolderForTest stateFolder;
    Lines lines;
    for (int n = 0; n < 20000; ++n) lines.push_back(Day(2024, 6, 20) + ":0:plan " + std::to_string(100000 + n) + ":");
    StartWith("Plan.txt", lines);
    fs::create_hard_link(folder.PathOf("Plan.txt"), folder.PathOf("Plan-link.txt"));
    // The new line sorts first: the very first byte changes.
    const std::string first = Day(2024, 6, 12) + ":0:first:";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetFileFaultsForTesting(FileFaults{.write = [](int n) { return n == 2 ? ::raise(SIGKILL) : 0; }});
        try {
            Dialog([&](StringList& plans) { plans.Add(first); });
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    Lines expected = lines;
    expected.insert(expected.begin(), first);
    const Lines torn = ReadLineFile(folder.PathOf("Plan.txt"));
    ASSERT_NE(torn, expected);
    ASSERT_NE(torn, lines) << "the kill came after the first changed byte";

    state.FormCreate();
    EXPECT_EQ(state.Plans().Items(), expected);
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan-link.txt")), expected) << "still the one file";
    EXPECT_TRUE(fs::is_empty(stateFolder.ProgramFolder())) << "the copy is dropped";
}

}  // namespace
}  // namespace zv::test
