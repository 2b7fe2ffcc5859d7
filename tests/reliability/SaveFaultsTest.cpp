// Each file the system rewrites, under each way a save can fail: the user
// gets the platform's error with its exact message, the old file stays whole
// and loads as before, nothing of the failed attempt is left behind, and the
// next save goes through.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

#include "ReliabilitySupport.h"
#include "SavedFiles.h"
#include "platform/texts/AtomicFile.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/Errors.h"

namespace zv::test {
namespace {

using test::PrintTo;

enum class Expect { WriteError, CreateError };

// How a save is made to fail: set up before the save, undone after it.
struct Fault {
    std::string name;
    Expect expect;
    // Returns what undoes it; an empty optional skips the row with a reason
    // given in skipReason.
    std::function<std::function<void()>(const SavedFile&, const BaseFolder&, std::string& skipReason)> arrange;
};

std::function<void()> Inject(FileFaults faults) {
    SetFileFaultsForTesting(std::move(faults));
    return [] { SetFileFaultsForTesting({}); };
}

// A file system of its own over the base folder, just big enough for the
// old file and one write piece of the new one, so that the disk really
// fills up in the middle of the save. Needs the right to mount.
std::function<void()> FillUpForReal(const SavedFile& file, const BaseFolder& folder, std::string& skip) {
    const std::string old = ReadBytes(folder.PathOf(file.fileName));
    const std::size_t pages = (old.size() + 4095) / 4096;
    const std::size_t room = pages * 4096 + (file.pieces > 1 ? kSaveChunkBytes : 0);
    const std::string dir = folder.PathOf("");
    const std::string options = "size=" + std::to_string(room);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        skip = "cannot mount a small file system here";
        return {};
    }
    // The current directory still points under the mount; step onto it.
    std::filesystem::current_path(dir);
    WriteBytes(folder.PathOf(file.fileName), old);
    return [dir] {
        std::filesystem::current_path("/");
        ::umount2(dir.c_str(), MNT_DETACH);
        std::filesystem::current_path(dir);
    };
}

std::vector<Fault> Faults() {
    return {
        {"DiskFullPartWay", Expect::WriteError,
         [](const SavedFile& file, const BaseFolder&, std::string&) {
             // The last piece: for a file of one piece, its only one.
             const int last = file.pieces;
             return Inject(FileFaults{.write = [last](int n) { return n == last ? ENOSPC : 0; }});
         }},
        {"DiskFullForReal", Expect::WriteError, FillUpForReal},
        {"FlushFails", Expect::WriteError,
         [](const SavedFile&, const BaseFolder&, std::string&) {
             return Inject(FileFaults{.fsync = [] { return EIO; }});
         }},
        {"RenameFails", Expect::WriteError,
         [](const SavedFile&, const BaseFolder&, std::string&) {
             return Inject(FileFaults{.rename = [] { return EIO; }});
         }},
        {"FileCannotBeOpened", Expect::CreateError,
         [](const SavedFile&, const BaseFolder&, std::string&) {
             return Inject(FileFaults{.openInPlace = [](const std::string&) { return EACCES; }});
         }},
        // No room for another entry: the folder itself does not refuse
        // new files, so the file is not rewritten in place either.
        {"NoNewFileInTheFolder", Expect::CreateError,
         [](const SavedFile&, const BaseFolder&, std::string&) {
             return Inject(FileFaults{.createTemp = [](const std::string&) { return ENOSPC; }});
         }},
        // A folder that refuses new files (shared folders) makes the save
        // rewrite the file in place; the disk filling up then puts the old
        // bytes back.
        {"RewriteInPlaceRunsOutOfSpace", Expect::WriteError,
         [](const SavedFile& file, const BaseFolder&, std::string&) {
             const int last = file.pieces;
             return Inject(FileFaults{.createTemp = [](const std::string&) { return EACCES; },
                                      .write = [last](int n) { return n == last ? ENOSPC : 0; }});
         }},
        {"HeldOpenByAReader", Expect::CreateError,
         [](const SavedFile& file, const BaseFolder& folder, std::string&) {
             const int fd = ::open(folder.PathOf(file.fileName).c_str(), O_RDONLY | O_CLOEXEC);
             ::flock(fd, LOCK_SH | LOCK_NB);  // as a reading program holds it
             return std::function<void()>([fd] { ::close(fd); });
         }},
    };
}

struct Row {
    std::string name;
    SavedFile file;
    Fault fault;
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const SavedFile& file : AllSavedFiles())
        for (const Fault& fault : Faults()) rows.push_back({file.name + "_" + fault.name, file, fault});
    return rows;
}

class FailedSave : public PinnedTodayTest<Row, kToday> {
protected:
    void TearDown() override {
        SetFileFaultsForTesting({});
        PinnedTodayTest::TearDown();
    }
};

TEST_P(FailedSave, ShowsTheErrorAndKeepsTheOldFileWhole) {
    const SavedFile& file = GetParam().file;
    const Fault& fault = GetParam().fault;
    StateFolderForTest state;
    BaseFolder folder;
    file.writeOld(folder);

    const std::function<void()> save = file.open(folder);
    std::string skip;
    std::function<void()> undo = fault.arrange(file, folder, skip);
    if (!undo) GTEST_SKIP() << skip;
    const std::string oldBytes = ReadBytes(folder.PathOf(file.fileName));
    std::string message;
    if (fault.expect == Expect::WriteError) {
        message = MessageOf<StreamWriteError>(save);
        EXPECT_EQ(message, "ストリームへの書き込みエラー");
    } else {
        message = MessageOf<FileCreateError>(save);
        EXPECT_EQ(message, "ファイル " + file.pathInMessage(folder) + " を作成できません");
    }
    // The exception box ends a Japanese message with a full stop.
    EXPECT_EQ(ExceptionBoxText(message), message + ".");

    EXPECT_EQ(ReadBytes(folder.PathOf(file.fileName)), oldBytes);
    EXPECT_EQ(file.load(folder), file.oldLoaded(folder));
    EXPECT_TRUE(TempFilesOf(folder.PathOf(""), file.fileName).empty());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{file.fileName});

    undo();
    save();
    EXPECT_EQ(file.load(folder), file.newLoaded(folder));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{file.fileName});
}

INSTANTIATE_TEST_SUITE_P(Reliability, FailedSave, ::testing::ValuesIn(Rows()), RowName{});

}  // namespace
}  // namespace zv::test
