#pragma once
// Small file-system services. Paths are the file system's own bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// Existence only: a directory counts, access rights are not tested; an empty
// path does not exist.
bool PathExists(std::string_view path);
// An existing regular file (not a directory).
bool FileExists(std::string_view path);
// The current directory followed by "/"; empty when it cannot be read.
std::string CurrentDirWithSeparator();

// The user's folder for what the programs keep between runs that is no
// setting: $XDG_STATE_HOME/zelvanto, else $HOME/.local/state/zelvanto, made
// (mode 0700) when missing and make is true. Empty when there is no such
// folder and it is not (or cannot be) made.
std::string StateFolder(bool make = true);

// Files carried over from Windows, where names ignore letter case, often
// differ from the names looked for ("Option.Dat", "PLAN.TXT"). path itself
// when it exists, or when its folder holds no entry, or more than one, whose
// name matches path's last name ignoring ASCII letter case; otherwise the
// path of that one entry, so reading and saving both use it.
std::string PathIgnoringCase(const std::string& path);
// Whether two names are equal when ASCII letters are compared ignoring case.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

// A path as stored on Windows ("C:\\Users\\...\\Wall.jpg", "..\\Wall.jpg"):
// a drive letter or backslashes as separators. Its last name, after the
// last backslash or slash, or empty when it is not such a path.
std::string WindowsPathLastName(std::string_view path);

// What a file looks like from outside, enough to notice that another program
// replaced it (another inode) or rewrote it in place (size or times).
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of path, links followed; a missing file gives exists == false.
FileStamp StampOf(std::string_view path);

// An open file descriptor, closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes the one held, if any, and holds fd.
    void Reset(int fd = -1);
    // Closes and reports the result: on some file systems (NFS) a late write
    // error only shows here.
    bool Close();

private:
    int fd_;
};

// The largest file ReadWholeFile takes; a bigger one (or a device that never
// ends) is refused like a file that cannot be read, before memory runs out.
inline constexpr std::size_t kMaxWholeFileBytes = std::size_t{1} << 30;

// The whole content of a file; throws FileOpenError(path) when it cannot be
// opened or read. Only regular files are read (a directory, pipe or device
// is refused). While reading, the file holds a shared advisory lock (flock),
// so a save in progress (which holds it exclusively) makes the read fail
// rather than see a file being replaced.
std::string ReadWholeFile(const std::string& path);

}  // namespace zv
