#include "platform/texts/Files.h"

#include "platform/texts/Errors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace zv {
namespace {

// A path holding a NUL byte names a different file than the one passed, so
// it is treated as missing rather than truncated.
bool Usable(std::string_view path) { return !path.empty() && path.find('\0') == std::string_view::npos; }

bool StatPath(std::string_view path, struct stat& st) {
    if (!Usable(path)) return false;
    return ::stat(std::string(path).c_str(), &st) == 0;
}

}  // namespace

void FileDescriptor::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

bool FileDescriptor::Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

bool PathExists(std::string_view path) {
    struct stat st;
    return StatPath(path, st);
}

bool FileExists(std::string_view path) {
    struct stat st;
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

FileStamp StampOf(std::string_view path) {
    struct stat st;
    if (!StatPath(path, st)) return {};
    constexpr std::int64_t kNsPerSecond = 1000000000;
    return FileStamp{true,
                     static_cast<std::uint64_t>(st.st_dev),
                     static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size),
                     std::int64_t{st.st_mtim.tv_sec} * kNsPerSecond + st.st_mtim.tv_nsec,
                     std::int64_t{st.st_ctim.tv_sec} * kNsPerSecond + st.st_ctim.tv_nsec};
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}


std::string PathIgnoringCase(const std::string& path) {
    if (!Usable(path) || PathExists(path)) return path;
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    if (name.empty()) return path;
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.c_str()));
    if (!dir) return path;
    std::string found;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!SameIgnoringAsciiCase(entry->d_name, name)) continue;
        if (++matches > 1) return path;
        found = entry->d_name;
    }
    if (matches == 0) return path;
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + found;
}

std::string WindowsPathLastName(std::string_view path) {
    const bool driveLetter = path.size() >= 2 && path[1] == ':' &&
                             ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // Stored Windows paths are code page 932, where 0x5C ("\\") is also the
    // second byte of characters such as 表 and ソ: lead bytes take the next
    // byte with them.
    std::size_t start = driveLetter ? 2 : 0;
    bool backslash = false;
    for (std::size_t i = start; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
            ++i;
        } else if (byte == '\\' || byte == '/') {
            backslash = backslash || byte == '\\';
            start = i + 1;
        }
    }
    if (!driveLetter && !backslash) return {};
    return std::string(path.substr(std::min(start, path.size())));
}

namespace {

// mkdir -p, each new folder private to the user.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string StateFolder(bool make) {
    // A relative value is ignored, as for every XDG folder variable.
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string folder;
    if (state != nullptr && state[0] == '/') {
        folder = state;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return {};
        folder = std::string(home) + "/.local/state";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folder += "/zelvanto";
    if (!make) {
        struct stat st;
        return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? folder : std::string();
    }
    return MakeFolders(folder) ? folder : std::string();
}

std::string CurrentDirWithSeparator() {
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (!cwd) return {};
    std::string dir(cwd.get());
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string ReadWholeFile(const std::string& path) {
    if (!Usable(path)) throw FileOpenError(path);
    // O_NONBLOCK keeps a pipe of that name from stalling the open; it is
    // refused below anyway, and regular files ignore the flag.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) throw FileOpenError(path);
    struct stat st;
    if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) throw FileOpenError(path);
    // Others may read meanwhile; a writer holding the exclusive lock may not.
    // File systems without flock support (EINVAL, ENOLCK) are read unlocked.
    if (::flock(file.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) throw FileOpenError(path);

    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kMaxWholeFileBytes) throw FileOpenError(path);
    // One byte more than the size shows at once whether the file grew meanwhile.
    std::string content(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == content.size()) {
            if (content.size() > kMaxWholeFileBytes) throw FileOpenError(path);
            content.resize(std::min(content.size() * 2, kMaxWholeFileBytes + 1));
        }
        ssize_t n = ::read(file.Get(), content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileOpenError(path);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    return content;
}

}  // namespace zv
