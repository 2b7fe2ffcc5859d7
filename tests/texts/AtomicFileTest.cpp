#include <gtest/gtest.h>

#include "platform/texts/AtomicFile.h"
#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>

namespace zv::test {
namespace {

using test::PrintTo;

const std::string kOld = "38766:0:old:\r\n";
const std::string kNew = "38766:0:new:\r\n38767:1:more:\r\n";

// The path is the one the caller passed: a save through a link must name the link, not the file it
// points to.
std::string CreateMessage(const std::string& path) { return "ファイル " + path + " を作成できません"; }

// The error code keeps a missing folder from throwing; it gives an empty list, which the row with
// no folder relies on.
std::vector<std::string> TempNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) names.push_back(name);
    }
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The immutable attribute holds even for root; not every file system or
// container allows setting it.
bool SetImmutable(const std::string& path, bool on) {
    // The error output is hidden because a failure here is no test failure: the row is skipped.
    std::string command = std::string("chattr ") + (on ? "+i" : "-i") + " '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// A small file system of its own, to fill up or make read-only; needs the
// right to mount (root outside a locked-down container).
bool MountTmpfs(const std::string& folder, const char* size) {
    std::filesystem::create_directory(folder);
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size) == 0;
}

// What a row's preparation leaves behind, undone at the end of the row
// (before its folder is removed).
struct Scene {
    StateFolderForTest state;  // where an in-place rewrite keeps its copy
    // This must stay the first member: folder and path are initialised from it, and it is
    // destroyed last, after the undo steps have run.
    TempFolder dir;
    std::string folder = dir.Dir();
    std::string path = dir.PathOf("Plan.txt");
    std::vector<std::function<void()>> undo;
    std::optional<ScopedFileFaults> faults;
    ~Scene() {
        // The injected faults go first, so that they cannot disturb the undo steps.
        faults.reset();
        // Undoing runs backwards, so a later step is taken back before the one it was built on.
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    }
};

// --- successful saves -----------------------------------------------------

TEST(AtomicSave, NewFileGetsThePlainCreateMode) {
    Scene scene;
    // The mask is fixed so that the result does not depend on the caller's: 0666 without 022 is
    // 0644. It belongs to the whole process, so it is put back after the save.
    mode_t previous = ::umask(022);
    SaveFileAtomically(scene.path, kNew);
    ::umask(previous);
    EXPECT_EQ(ReadBytes(scene.path), kNew);
    EXPECT_EQ(ModeOf(scene.path), 0644u);
    EXPECT_EQ(scene.dir.Names(), std::vector<std::string>{"Plan.txt"});
}

// 0640 differs from the 0644 a new file gets under the usual mask, so the check shows that the
// bits came from the old file.
TEST(AtomicSave, ReplacementKeepsThePermissionBits) {
    Scene scene;
    WriteBytes(scene.path, kOld);
    ::chmod(scene.path.c_str(), 0640);
    struct stat before;
    ::stat(scene.path.c_str(), &before);
    SaveFileAtomically(scene.path, kNew);
    struct stat after;
    ::stat(scene.path.c_str(), &after);
    EXPECT_EQ(ReadBytes(scene.path), kNew);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // A new inode number proves that another file took over the name; the old one was not
    // overwritten.
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not renamed over";
    EXPECT_EQ(scene.dir.Names(), std::vector<std::string>{"Plan.txt"});
}

TEST(AtomicSave, EmptyContentGivesAnEmptyFile) {
    Scene scene;
    WriteBytes(scene.path, kOld);
    SaveFileAtomically(scene.path, "");
    // ReadBytes gives an empty string for a missing file too, so the file's existence and size are
    // checked directly.
    EXPECT_TRUE(std::filesystem::is_regular_file(scene.path));
    EXPECT_EQ(std::filesystem::file_size(scene.path), 0u);
}

TEST(AtomicSave, ALinkStaysALinkToTheNewContent) {
    Scene scene;
    std::filesystem::create_directory(scene.dir.PathOf("real"));
    std::string real = scene.dir.PathOf("real/Plan.txt");
    WriteBytes(real, kOld);
    std::filesystem::create_symlink(real, scene.path);
    SaveFileAtomically(scene.path, kNew);
    EXPECT_TRUE(std::filesystem::is_symlink(scene.path));
    EXPECT_EQ(ReadBytes(real), kNew);
    // The temporary file may be made beside the real file rather than beside the link, so
    // leftovers are looked for there.
    EXPECT_TRUE(TempNames(scene.dir.PathOf("real")).empty());
}

TEST(AtomicSave, BareNameSavesInTheCurrentFolder) {
    Scene scene;
    // The current directory belongs to the whole process. It is put back before the checks and
    // before the scene removes the folder.
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(scene.folder);
    WriteBytes("Plan.txt", kOld);
    SaveFileAtomically("Plan.txt", kNew);
    std::filesystem::current_path(previous);
    EXPECT_EQ(ReadBytes(scene.path), kNew);
    EXPECT_EQ(scene.dir.Names(), std::vector<std::string>{"Plan.txt"});
}

// --- refusals: nothing is written, the old file stays -----------------------

struct RefusalRow {
    std::string name;
    bool oldFile;  // the target holds kOld before the save
    // Sets the scene up; returns a reason to skip the row, or "".
    std::function<std::string(Scene&)> prepare;
};

class AtomicSaveRefusal : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(AtomicSaveRefusal, GivesTheCreateErrorAndKeepsTheOldFile) {
    const RefusalRow& row = GetParam();
    Scene scene;
    // The old file must be there before the preparation, since some rows then lock it, make it
    // immutable or take away its write permission.
    if (row.oldFile) WriteBytes(scene.path, kOld);
    std::string skip = row.prepare(scene);
    if (!skip.empty()) GTEST_SKIP() << skip;

    // Taken before the save, because only some rows put a link at the path; the save must leave
    // either kind as it was.
    const bool wasLink = std::filesystem::is_symlink(scene.path);
    // MessageOf accepts only this error type, so a refusal reported as a write error fails the
    // test even if the file survived.
    EXPECT_EQ(MessageOf<FileCreateError>([&] { SaveFileAtomically(scene.path, kNew); }), CreateMessage(scene.path));
    if (row.oldFile) {
        EXPECT_EQ(ReadBytes(scene.path), kOld);
    }
    EXPECT_EQ(std::filesystem::is_symlink(scene.path), wasLink);
    EXPECT_TRUE(TempNames(scene.folder).empty());
}

INSTANTIATE_TEST_SUITE_P(
    AtomicFile, AtomicSaveRefusal,
    ::testing::Values(
        RefusalRow{"TargetIsAFolder", false,
                   [](Scene& s) {
                       std::filesystem::create_directory(s.path);
                       return std::string();
                   }},
        RefusalRow{"FolderMissing", false,
                   [](Scene& s) {
                       // The folder moves along with the path, so the search for leftovers looks
                       // where the save would have put them.
                       s.folder = s.dir.PathOf("missing");
                       s.path = s.dir.PathOf("missing/Plan.txt");
                       return std::string();
                   }},
        RefusalRow{"NameEndsInSlash", false,
                   [](Scene& s) {
                       // Dir() already ends in a slash, so the path ends in two and has no file
                       // name.
                       s.path = s.dir.Dir() + "/";
                       return std::string();
                   }},
        RefusalRow{"ImmutableFile", true,
                   [](Scene& s) {
                       if (!SetImmutable(s.path, true)) return std::string("chattr +i is not allowed here");
                       // An immutable file cannot be deleted even by root, so without this step
                       // the scene's folder would stay behind.
                       s.undo.push_back([p = s.path] { SetImmutable(p, false); });
                       return std::string();
                   }},
        RefusalRow{"ReadOnlyFileSystem", false,
                   [](Scene& s) {
                       s.folder = s.dir.PathOf("ro");
                       s.path = s.dir.PathOf("ro/Plan.txt");
                       if (!MountTmpfs(s.folder, "size=64k")) return std::string("cannot mount a tmpfs here");
                       // Registered right after mounting, so that the file system is detached even
                       // when the remount below fails and the row is skipped.
                       s.undo.push_back([p = s.folder] { ::umount2(p.c_str(), MNT_DETACH); });
                       // The file has to be written while the mount still allows it; only then is
                       // the mount made read-only.
                       WriteBytes(s.path, kOld);
                       if (::mount(nullptr, s.folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                           return std::string("cannot remount read-only");
                       return std::string();
                   }},
        RefusalRow{"ReadOnlyFileForAUser", true,
                   [](Scene& s) {
                       // The modes do not stop root from writing, so the refusal could not happen.
                       if (::geteuid() == 0) return std::string("root ignores file modes");
                       ::chmod(s.path.c_str(), 0444);
                       return std::string();
                   }},
        RefusalRow{"HeldByAReader", true,
                   [](Scene& s) {
                       // A shared lock conflicts with an exclusive one taken through another open
                       // of the file, even in the same process. The descriptor stays open until
                       // the undo step, because closing it releases the lock.
                       int fd = ::open(s.path.c_str(), O_RDONLY | O_CLOEXEC);
                       ::flock(fd, LOCK_SH);
                       s.undo.push_back([fd] { ::close(fd); });
                       return std::string();
                   }},
        RefusalRow{"OpenInPlaceFails", true,
                   [](Scene& s) {
                       s.faults.emplace(FileFaults{.openInPlace = [](const std::string&) { return EACCES; }});
                       return std::string();
                   }},
        // No room for the new file's entry: the folder is not refusing
        // new files, so the old file is not rewritten in place either.
        RefusalRow{"TemporaryFileCannotBeMade", true,
                   [](Scene& s) {
                       // The error number decides the outcome: with EACCES from the same step the
                       // save goes on to rewrite the file in place, as the row
                       // FolderRefusesNewFiles shows.
                       s.faults.emplace(FileFaults{.createTemp = [](const std::string&) { return ENOSPC; }});
                       return std::string();
                   }},
        RefusalRow{"DanglingLinkIntoAMissingFolder", false,
                   [](Scene& s) {
                       // The folder "unplugged" is never made, so the link's target cannot be
                       // created. Where only the file is missing, the save creates it, as a later
                       // test shows.
                       std::filesystem::create_symlink(s.dir.PathOf("unplugged/Plan.txt"), s.path);
                       return std::string();
                   }}),
    RowName{});

// --- files rewritten in place ---------------------------------------------------

struct InPlaceRow {
    std::string name;
    // Sets the scene up around an existing Plan.txt holding kOld; returns a
    // reason to skip the row, or "".
    std::function<std::string(Scene&)> prepare;
};

class AtomicSaveInPlace : public ::testing::TestWithParam<InPlaceRow> {};

// The same file (inode) gets the new content and keeps its mode; nothing is
// left beside it.
TEST_P(AtomicSaveInPlace, WritesTheSameFile) {
    const InPlaceRow& row = GetParam();
    Scene scene;
    // The file goes from 87 bytes to the 14 of kOld, so a rewrite that did not shorten it would
    // leave old lines at the end.
    WriteBytes(scene.path, kNew + kNew + kNew);  // longer than what comes, so the cut shows
    ::chmod(scene.path.c_str(), 0640);
    std::string skip = row.prepare(scene);
    if (!skip.empty()) GTEST_SKIP() << skip;
    struct stat before;
    // Read after the preparation, so that the link count includes a hard link the row has just
    // made.
    ASSERT_EQ(::stat(scene.path.c_str(), &before), 0);

    SaveFileAtomically(scene.path, kOld);
    struct stat after;
    ASSERT_EQ(::stat(scene.path.c_str(), &after), 0);
    EXPECT_EQ(ReadBytes(scene.path), kOld);
    // The inode and link count tell a rewrite from a replacement: a rename over the name would
    // bring another inode and leave a second hard link on the old file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_TRUE(TempNames(scene.folder).empty());
}

INSTANTIATE_TEST_SUITE_P(AtomicFile, AtomicSaveInPlace,
                         ::testing::Values(InPlaceRow{"FolderRefusesNewFiles",
                                                      [](Scene& s) {
                                                          s.faults.emplace(FileFaults{
                                                              .createTemp = [](const std::string&) { return EACCES; }});
                                                          return std::string();
                                                      }},
                                           InPlaceRow{"ImmutableFolder",
                                                      [](Scene& s) {
                                                          // An immutable folder takes no new entries, yet
                                                          // files already in it can still be written, which
                                                          // leaves rewriting as the only way.
                                                          if (!SetImmutable(s.folder, true))
                                                              return std::string("chattr +i is not allowed here");
                                                          s.undo.push_back([p = s.folder] { SetImmutable(p, false); });
                                                          return std::string();
                                                      }},
                                           InPlaceRow{"HardLinkedFile",
                                                      [](Scene& s) {
                                                          // The second name does not end in ".tmp", so the
                                                          // search for leftovers passes over it.
                                                          std::filesystem::create_hard_link(
                                                              s.path, s.dir.PathOf("Plan-link.txt"));
                                                          return std::string();
                                                      }}),
                         RowName{});

TEST(AtomicSave, EveryHardLinkSeesTheNewContent) {
    Scene scene;
    WriteBytes(scene.path, kOld);
    const std::string other = scene.dir.PathOf("Plan-link.txt");
    std::filesystem::create_hard_link(scene.path, other);
    SaveFileAtomically(scene.path, kNew);
    // Reading through the other name would still give kOld if the save had replaced the file under
    // the first.
    EXPECT_EQ(ReadBytes(other), kNew);
    EXPECT_EQ(std::filesystem::hard_link_count(scene.path), 2u);
}

TEST(AtomicSave, AFailedRewriteInPlacePutsTheOldBytesBack) {
    Scene scene;
    WriteBytes(scene.path, kOld);
    // This makes three full pieces and one of 10 bytes. The third write fails when earlier pieces
    // have already gone over the old file, so its bytes must be written back and the length cut
    // again.
    std::string content(3 * kSaveChunkBytes + 10, 'x');
    {
        ScopedFileFaults faults(FileFaults{.createTemp = [](const std::string&) { return EACCES; },
                                           .write = [](int n) { return n == 3 ? ENOSPC : 0; }});
        EXPECT_EQ(MessageOf<StreamWriteError>([&] { SaveFileAtomically(scene.path, content); }),
                  "ストリームへの書き込みエラー");
    }
    EXPECT_EQ(ReadBytes(scene.path), kOld);
}

// A dangling link (a calendar on a drive that is not mounted) stays a link:
// the save creates the file it points to.
TEST(AtomicSave, ADanglingLinkGetsItsTargetCreated) {
    Scene scene;
    std::filesystem::create_directory(scene.dir.PathOf("drive"));
    // A relative target is resolved from the link's own folder, not from the current directory, so
    // the file must appear in the scene's "drive".
    std::filesystem::create_symlink("drive/Plan.txt", scene.path);
    SaveFileAtomically(scene.path, kNew);
    EXPECT_TRUE(std::filesystem::is_symlink(scene.path));
    EXPECT_EQ(ReadBytes(scene.dir.PathOf("drive/Plan.txt")), kNew);
}

// --- failures after the temporary file exists --------------------------------

struct WriteFailureRow {
    std::string name;
    bool oldFile;
    FileFaults faults;
};

class AtomicSaveWriteFailure : public ::testing::TestWithParam<WriteFailureRow> {};

TEST_P(AtomicSaveWriteFailure, GivesTheWriteErrorAndLeavesTheOldFileWhole) {
    const WriteFailureRow& row = GetParam();
    Scene scene;
    if (row.oldFile) WriteBytes(scene.path, kOld);
    std::string content(3 * kSaveChunkBytes + 10, 'x');  // four pieces
    {
        ScopedFileFaults faults(row.faults);
        EXPECT_EQ(MessageOf<StreamWriteError>([&] { SaveFileAtomically(scene.path, content); }),
                  "ストリームへの書き込みエラー");
    }
    if (row.oldFile) {
        EXPECT_EQ(ReadBytes(scene.path), kOld);
    } else {
        // With no file there before, a failed save must not leave an empty or partial one under
        // the name.
        EXPECT_FALSE(std::filesystem::exists(scene.path));
    }
    EXPECT_TRUE(TempNames(scene.folder).empty());
    // Nothing of the failed save is left in the way of the next one.
    SaveFileAtomically(scene.path, kNew);
    EXPECT_EQ(ReadBytes(scene.path), kNew);
}

FileFaults FailWrite(int number, int error) {
    // Writes are counted from 1, and 0 lets a write go ahead. With four pieces, FailWrite(4, EIO)
    // lets three through and stops the last 10 bytes.
    return FileFaults{.write = [number, error](int n) { return n == number ? error : 0; }};
}

// The write rows stop at the first, a middle and the last piece; the last two rows let the pieces
// through and fail the flush or the rename instead.
INSTANTIATE_TEST_SUITE_P(AtomicFile, AtomicSaveWriteFailure,
                         ::testing::Values(WriteFailureRow{"DiskFullAtFirstWrite", true, FailWrite(1, ENOSPC)},
                                           WriteFailureRow{"DiskFullHalfWay", true, FailWrite(3, ENOSPC)},
                                           WriteFailureRow{"DiskFullOnNewFile", false, FailWrite(2, ENOSPC)},
                                           WriteFailureRow{"IoErrorAtLastWrite", true, FailWrite(4, EIO)},
                                           WriteFailureRow{"FlushFails", true, FileFaults{.fsync = [] { return EIO; }}},
                                           WriteFailureRow{"RenameFails", true,
                                                           FileFaults{.rename = [] { return EIO; }}}),
                         RowName{});

TEST(AtomicSave, RealFullFileSystemKeepsTheOldFile) {
    Scene scene;
    std::string folder = scene.dir.PathOf("small");
    if (!MountTmpfs(folder, "size=64k")) GTEST_SKIP() << "cannot mount a tmpfs here";
    scene.undo.push_back([folder] { ::umount2(folder.c_str(), MNT_DETACH); });
    std::string path = folder + "/Plan.txt";
    WriteBytes(path, kOld);

    // The content is 256 KB, four times what the file system holds, so here the error comes from
    // the system and not from an injected fault.
    EXPECT_EQ(MessageOf<StreamWriteError>([&] { SaveFileAtomically(path, std::string(256 * 1024, 'x')); }),
              "ストリームへの書き込みエラー");
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_TRUE(TempNames(folder).empty());
    SaveFileAtomically(path, kNew);  // the space of the failed attempt is free again
    EXPECT_EQ(ReadBytes(path), kNew);
}

// --- a save killed half-way ---------------------------------------------------

void SetAgeInSeconds(const std::string& path, int seconds) {
    // Both the access and the modification time are moved back. The ASSERT below ends only this
    // helper on failure, not the test that called it.
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(AtomicFileDeathTest, AKilledSaveLeavesTheOldFileAndALaterSaveClearsItsRest) {
    Scene scene;
    WriteBytes(scene.path, kOld);
    std::string big(3 * kSaveChunkBytes, 'x');
    // The statement runs in a child process, so the faults set there do not reach this one and
    // need no reset. _exit runs no destructors: the temporary file stays, and the scene's folder
    // is not removed by the child. Code 7 tells the planned kill from any other end.
    EXPECT_EXIT(
        {
            SetFileFaultsForTesting(FileFaults{.write = [](int n) {
                if (n == 2) ::_exit(7);  // killed between two pieces
                return 0;
            }});
            SaveFileAtomically(scene.path, big);
        },
        ::testing::ExitedWithCode(7), "");

    EXPECT_EQ(ReadLineFile(scene.path), std::vector<std::string>{"38766:0:old:"});
    std::vector<std::string> left = TempNames(scene.folder);
    ASSERT_EQ(left.size(), 1u);
    // rfind from position 0 tests for a prefix. Together with the length, 10 + 6 + 4 = 20
    // characters, it pins the shape that the names below imitate or miss.
    EXPECT_EQ(left[0].rfind(".Plan.txt.", 0), 0u) << left[0];
    EXPECT_EQ(left[0].size(), std::string(".Plan.txt.XXXXXX.tmp").size()) << left[0];

    // Beside the killed save's rest: a temporary file of a save still
    // running (locked), one just begun (young), and names of other files.
    std::string killed = scene.dir.PathOf(left[0]);
    // Ages are set after writing, since a write would renew the time. Old, unlocked and of the
    // right shape, this file is the one to be cleared.
    SetAgeInSeconds(killed, 3600);
    // Six letters and an hour's age make it look like the killed save's file; the lock held until
    // after the save is the only difference.
    std::string running = scene.dir.PathOf(".Plan.txt.runnin.tmp");
    WriteBytes(running, "partial");
    SetAgeInSeconds(running, 3600);
    int lock = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    // This name has the right shape and nobody holds a lock on it, so only its fresh time protects
    // it.
    std::string young = scene.dir.PathOf(".Plan.txt.youngg.tmp");
    WriteBytes(young, "partial");
    // Old and unlocked, but it belongs to another target's saves, so saving Plan.txt must leave
    // it.
    std::string otherFile = scene.dir.PathOf(".Option.dat.abcdef.tmp");
    WriteBytes(otherFile, "partial");
    SetAgeInSeconds(otherFile, 3600);
    // Seven letters instead of six: a file that merely resembles a temporary one must stay.
    std::string otherShape = scene.dir.PathOf(".Plan.txt.abcdefg.tmp");
    WriteBytes(otherShape, "partial");
    SetAgeInSeconds(otherShape, 3600);

    SaveFileAtomically(scene.path, kNew);
    ::close(lock);

    EXPECT_EQ(ReadBytes(scene.path), kNew);
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(young));
    EXPECT_TRUE(std::filesystem::exists(otherFile));
    EXPECT_TRUE(std::filesystem::exists(otherShape));
}

}  // namespace
}  // namespace zv::test
