#include "platform/texts/AtomicFile.h"

#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>

namespace zv {
namespace {

// --- fault seam -------------------------------------------------------------

std::mutex& FaultsMutex() {
    static std::mutex m;
    return m;
}
FileFaults& InstalledFaults() {
    static FileFaults faults;
    return faults;
}
FileFaults CurrentFaults() {
    std::lock_guard lock(FaultsMutex());
    return InstalledFaults();
}

// Runs a hook; true (with errno set) when it asks the call to fail.
template <typename Hook, typename... Args>
bool Injected(const Hook& hook, Args&&... args) {
    if (!hook) return false;
    int error = hook(std::forward<Args>(args)...);
    if (error == 0) return false;
    errno = error;
    return true;
}

// --- small helpers -------------------------------------------------------------

// Removes the temporary file unless the save got as far as renaming it.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path) : path_(std::move(path)) {}
    ~TempFileGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void Release() { path_.clear(); }

private:
    std::string path_;
};

struct TargetPlace {
    std::string path;      // the file that is replaced (links followed)
    std::string folder;    // its folder, "." for a bare name
    std::string tempStem;  // "." + name + "." : what every temporary name begins with
};

// Very long names are cut in the temporary name so that it still fits the
// file system's limit of 255 bytes per name.
constexpr std::size_t kMaxNameInTemp = 200;
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kRandomChars = 6;

// A link is followed so that saving through it replaces the file it points
// to and keeps the link. A dangling link is followed too (its target is
// created), so a calendar kept on a drive that is not mounted is never cut
// off by a new file in the link's place. Empty when the chain cannot be read
// or loops.
std::string ResolveLinks(const std::string& path) {
    constexpr int kMaxHops = 40;
    std::string current = path;
    for (int hop = 0; hop < kMaxHops; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return {};
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            const auto slash = current.rfind('/');
            if (slash != std::string::npos) target.insert(0, current, 0, slash + 1);
        }
        current = std::move(target);
    }
    return {};
}

bool SplitTarget(const std::string& path, TargetPlace& place) {
    place.path = ResolveLinks(path);
    const std::string_view whole(place.path);
    const auto slash = whole.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? whole : whole.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    if (slash == std::string_view::npos)
        place.folder = std::string(1, '.');
    else
        place.folder = std::string(slash == 0 ? whole.substr(0, 1) : whole.substr(0, slash));
    place.tempStem.clear();
    place.tempStem.push_back('.');
    place.tempStem.append(name.substr(0, kMaxNameInTemp));
    place.tempStem.push_back('.');
    return true;
}

std::string RandomChars() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string chars(kRandomChars, ' ');
    for (char& c : chars) c = kAlphabet[pick(random)];
    return chars;
}

std::string TempPathIn(const TargetPlace& place, const std::string& chars) {
    std::string folder = place.folder == "/" ? "" : place.folder;
    return folder + "/" + place.tempStem + chars + std::string(kTempSuffix);
}

// Creates the temporary file exclusively (never an existing one); a new
// file's mode passes through the umask as a plain create would.
int CreateTemp(const TargetPlace& place, mode_t mode, const FileFaults& faults, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = TempPathIn(place, RandomChars());
        if (Injected(faults.createTemp, tempPath)) return -1;
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view content, const FileFaults& faults) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    int writeNumber = 0;
    while (!content.empty()) {
        std::size_t piece = std::min(content.size(), kSaveChunkBytes);
        if (Injected(faults.write, ++writeNumber)) return false;
        ssize_t n = ::write(fd, content.data(), piece);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The bytes of the file as they are now, read past the save's own lock;
// false when they cannot be read.
bool ReadOldContent(const std::string& path, std::string& old) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) return false;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        old.append(buffer, static_cast<std::size_t>(n));
    }
}

bool Save(const std::string& path, std::string_view content, const FileStamp* expected, const FileFaults& faults);

// Where the new content of an in-place rewrite waits until it is whole on
// disk: one file per target, named by its device and inode, so every hard
// link of it and every name it is reached by find the same copy.
std::string RewriteCopyPath(const struct stat& target, bool make) {
    const std::string folder = StateFolder(make);
    if (folder.empty()) return {};
    char name[64];
    std::snprintf(name, sizeof name, "/rewrite-%llx-%llx", static_cast<unsigned long long>(target.st_dev),
                  static_cast<unsigned long long>(target.st_ino));
    return folder + name;
}

constexpr std::string_view kRewriteCopyMagic = "zelvanto in-place rewrite 1\n";

bool SameStamp(const std::string& path, const FileStamp* expected) {
    return expected == nullptr || StampOf(path) == *expected;
}

// Writes content over the file fd holds, cuts it to length and flushes it.
bool OverwriteAndFlush(int fd, std::string_view content, const FileFaults& faults) {
    return WriteAll(fd, content, faults) && ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 &&
           !Injected(faults.fsync) && ::fsync(fd) == 0;
}

// The old way, for a file that must stay the same file (hard links) or whose
// folder refuses new files: the content is written over the file itself.
// A kill half-way would leave a file of old and new bytes mixed, so the whole
// new content goes to the user's state folder first; the next start takes it
// back (TakeBackInterruptedRewrite). When the write fails part-way the old
// bytes are put back as far as the disk lets them, and the save reports the
// failure. False, with nothing written, when the file moved on (expected).
bool RewriteInPlace(const std::string& path, int fd, std::string_view content, const FileFaults& faults,
                    const FileStamp* expected) {
    struct stat target;
    if (::fstat(fd, &target) != 0) throw StreamWriteError();
    const std::string copyPath = RewriteCopyPath(target, true);
    if (copyPath.empty()) throw FileCreateError(path);
    std::string copy(kRewriteCopyMagic);
    copy.append(content);
    // Not under the test's faults, which are meant for the file itself.
    Save(copyPath, copy, nullptr, FileFaults{});
    struct DropCopy {
        const std::string& path;
        ~DropCopy() { ::unlink(path.c_str()); }
    } dropCopy{copyPath};

    std::string old;
    const bool haveOld = ReadOldContent(path, old);
    if (Injected(faults.beforeCommit)) throw StreamWriteError();
    if (!SameStamp(path, expected)) return false;
    if (OverwriteAndFlush(fd, content, faults)) return true;
    const int error = errno;
    if (haveOld && WriteAll(fd, old, {}) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0) ::fsync(fd);
    errno = error;
    throw StreamWriteError();
}

// Makes the rename itself durable. Some file systems cannot flush a folder
// (EINVAL); the new content is in place by then, so this is best effort.
void FlushFolder(const std::string& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

bool IsTempName(std::string_view name, std::string_view stem) {
    if (name.size() != stem.size() + kRandomChars + kTempSuffix.size()) return false;
    return name.substr(0, stem.size()) == stem && name.substr(name.size() - kTempSuffix.size()) == kTempSuffix;
}

// Temporary files of this target left by a save that was killed: older than
// a minute before this save began and not locked by a save still running.
void RemoveStaleTemps(const TargetPlace& place, std::time_t saveStart) {
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, CloseDir> dir(::opendir(place.folder.c_str()));
    if (!dir) return;
    std::string folder = place.folder == "/" ? "" : place.folder;
    while (dirent* entry = ::readdir(dir.get())) {
        if (!IsTempName(entry->d_name, place.tempStem)) continue;
        std::string path = folder + "/" + entry->d_name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_mtime > saveStart - 60) continue;
        FileDescriptor stale(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (stale.Get() < 0 || ::flock(stale.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        ::unlink(path.c_str());
    }
}

}  // namespace

void SetFileFaultsForTesting(FileFaults faults) {
    std::lock_guard lock(FaultsMutex());
    InstalledFaults() = std::move(faults);
}

namespace {

bool Save(const std::string& path, std::string_view content, const FileStamp* expected, const FileFaults& faults) {
    const std::time_t saveStart = std::time(nullptr);
    TargetPlace place;
    if (path.empty() || path.find('\0') != std::string::npos || !SplitTarget(path, place)) throw FileCreateError(path);

    // The refusal the old platform gave for a file it could not open for
    // writing in place (read-only, locked, a folder of that name) comes
    // before anything is written, and leaves the file alone.
    struct stat old;
    const bool exists = ::stat(place.path.c_str(), &old) == 0;
    FileDescriptor inPlace;
    if (exists) {
        if (!S_ISREG(old.st_mode)) throw FileCreateError(path);
        if (Injected(faults.openInPlace, place.path)) throw FileCreateError(path);
        inPlace.Reset(::open(place.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (inPlace.Get() < 0) throw FileCreateError(path);
        if (::flock(inPlace.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) throw FileCreateError(path);
    }

    // A file with other hard links stays the one file they all name.
    if (exists && old.st_nlink > 1) return RewriteInPlace(place.path, inPlace.Get(), content, faults, expected);

    std::string tempPath;
    FileDescriptor temp(CreateTemp(place, exists ? 0600 : 0666, faults, tempPath));
    if (temp.Get() < 0) {
        // A writable file in a folder that takes no new files (a shared
        // folder): rewriting the file in place is all that is left.
        if (exists && (errno == EACCES || errno == EPERM))
            return RewriteInPlace(place.path, inPlace.Get(), content, faults, expected);
        throw FileCreateError(path);
    }
    TempFileGuard removeTemp(tempPath);
    // Marks the temporary file as in use for RemoveStaleTemps in other saves.
    ::flock(temp.Get(), LOCK_EX | LOCK_NB);

    if (exists) {
        // Owner first: changing it may clear set-id bits that the mode then
        // restores. Either may be refused (not root, a file system without
        // Unix modes); the content matters more than the bits.
        if (::fchown(temp.Get(), old.st_uid, old.st_gid) != 0) { /* keep the saver's owner */
        }
        ::fchmod(temp.Get(), old.st_mode & 07777);
    }

    if (!WriteAll(temp.Get(), content, faults)) throw StreamWriteError();
    if (Injected(faults.fsync) || ::fsync(temp.Get()) != 0) throw StreamWriteError();
    if (!temp.Close()) throw StreamWriteError();
    // The last look before the rename: what was merged with must still be
    // what the file holds, or the rename would drop what came meanwhile.
    if (Injected(faults.beforeCommit)) throw StreamWriteError();
    if (!SameStamp(place.path, expected)) return false;
    if (Injected(faults.rename) || ::rename(tempPath.c_str(), place.path.c_str()) != 0) throw StreamWriteError();
    removeTemp.Release();

    FlushFolder(place.folder);
    RemoveStaleTemps(place, saveStart);
    return true;
}

}  // namespace

void SaveFileAtomically(const std::string& path, std::string_view content) {
    Save(path, content, nullptr, CurrentFaults());
}

bool SaveFileIfUnchanged(const std::string& path, std::string_view content, const FileStamp& expected) {
    return Save(path, content, &expected, CurrentFaults());
}

bool TakeBackInterruptedRewrite(const std::string& path) {
    struct stat target;
    if (path.empty() || path.find('\0') != std::string::npos || ::stat(path.c_str(), &target) != 0 ||
        !S_ISREG(target.st_mode))
        return false;
    // Only looked for: a start never makes the folder.
    const std::string copyPath = RewriteCopyPath(target, false);
    if (copyPath.empty() || !FileExists(copyPath)) return false;
    std::string copy = ReadWholeFile(copyPath);
    // Anything else of that name is no copy of ours, and is left alone.
    if (copy.compare(0, kRewriteCopyMagic.size(), kRewriteCopyMagic) != 0) return false;
    const std::string_view content = std::string_view(copy).substr(kRewriteCopyMagic.size());
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0 || !OverwriteAndFlush(file.Get(), content, {})) throw StreamWriteError();
    ::unlink(copyPath.c_str());
    return true;
}

}  // namespace zv
