// A save killed half-way (the process gets SIGKILL inside it): the old file,
// or the absence of one, stays as it was; the temporary file the save leaves
// behind is never read as data, does not stand in the way of the next save,
// and a later save removes it once it is a minute old.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ReliabilitySupport.h"
#include "SavedFiles.h"
#include "platform/texts/AtomicFile.h"
#include "platform/texts/DateTime.h"

namespace zv::test {
namespace {

using test::PrintTo;

enum class KillPoint { BeforeRename, MidWrite };

struct Row {
    std::string name;
    SavedFile file;
    KillPoint point;
    bool oldFile;
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    // Without an old file the new content may be a line or nothing at all,
    // too short to be cut between writes: that case is killed before the rename.
    for (const SavedFile& file : AllSavedFiles()) {
        rows.push_back({file.name + "_KilledMidWrite", file, KillPoint::MidWrite, true});
        rows.push_back({file.name + "_KilledBeforeRename", file, KillPoint::BeforeRename, true});
        rows.push_back({file.name + "_KilledBeforeRenameOfANewFile", file, KillPoint::BeforeRename, false});
    }
    return rows;
}

// The kill comes from inside the save, at the chosen system call, so the
// moment is exact; SIGKILL leaves no handler, destructor or flush to run.
FileFaults KillAt(KillPoint point, int pieces) {
    if (point == KillPoint::BeforeRename) return FileFaults{.rename = [] { return ::raise(SIGKILL); }};
    // A file of several pieces dies with the first one written; one of a
    // single piece before anything is written.
    const int piece = pieces > 1 ? 2 : 1;
    return FileFaults{.write = [piece](int n) { return n == piece ? ::raise(SIGKILL) : 0; }};
}

using KilledSave = PinnedTodayTest<Row, kToday>;

TEST_P(KilledSave, LeavesTheOldFileAndATemporaryFileNothingReads) {
    const Row& row = GetParam();
    const SavedFile& file = row.file;
    BaseFolder folder;
    if (row.oldFile) file.writeOld(folder);
    const std::string path = folder.PathOf(file.fileName);
    const std::string oldBytes = ReadBytes(path);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetFileFaultsForTesting(KillAt(row.point, file.pieces));
        try {
            OpenAndSave(file, folder);
        } catch (...) {
        }
        ::_exit(0);  // not reached: the save kills the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // The old file is untouched, or there is still none.
    EXPECT_EQ(std::filesystem::exists(path), row.oldFile);
    EXPECT_EQ(ReadBytes(path), oldBytes);
    const std::vector<std::string> stale = TempFilesOf(folder.PathOf(""), file.fileName);
    ASSERT_EQ(stale.size(), 1u);

    // The next start reads the old file and nothing else.
    EXPECT_EQ(file.load(folder), row.oldFile ? file.oldLoaded(folder) : file.absentLoaded(folder));

    // The next save goes through beside the young rest, which it leaves:
    // a save that just began elsewhere may still own it.
    OpenAndSave(file, folder);
    const auto expected = row.oldFile ? file.newLoaded(folder) : file.newFromNothing(folder);
    EXPECT_EQ(file.load(folder), expected);
    EXPECT_EQ(TempFilesOf(folder.PathOf(""), file.fileName), stale);

    // A minute later it is a killed save's rest, and the next save removes it.
    MakeOlder(folder.PathOf(stale[0]), 120);
    OpenAndSave(file, folder);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{file.fileName});
    EXPECT_EQ(file.load(folder), expected);
}

INSTANTIATE_TEST_SUITE_P(Reliability, KilledSave, ::testing::ValuesIn(Rows()), RowName{});

}  // namespace
}  // namespace zv::test
