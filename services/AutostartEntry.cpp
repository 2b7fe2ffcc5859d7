#include "services/AutostartEntry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

#include "platform/texts/AtomicFile.h"
#include "platform/texts/Errors.h"
#include "services/XdgFolders.h"

namespace zv {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// An Exec argument: quoted when it holds anything but plain characters, with
// the quoting rules of the desktop entry format, then the backslashes doubled
// again for the string value the key is.
std::string ExecArgument(const std::string& path) {
    bool plain = true;
    for (const char c : path) {
        if (std::string_view(" \t\n\"'\\><~|&;$*?#()`%=").find(c) != std::string_view::npos) plain = false;
    }
    if (plain) return path;
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (const char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

}  // namespace

std::string AutostartEntryPath() {
    return XdgFolder("XDG_CONFIG_HOME", ".config") + "/autostart/zelvanto-korvel.desktop";
}

std::optional<std::string> InstalledLauncher(const std::string& programDir) {
    const std::string launcher = programDir + "/zelvanto-korvel";
    if (!IsExecutableFile(launcher)) return std::nullopt;
    return launcher;
}

std::string AutostartEntryText(const std::string& launcher) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Korvel\n"
           "Comment=The month calendar, started with the session\n"
           "Comment[ja]=ログイン時に月のカレンダーを起動します\n"
           "Exec=" +
           ExecArgument(launcher) +
           "\n"
           "Icon=org.zelvanto.Korvel\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

void WriteAutostartEntry(const std::string& launcher) {
    const std::string path = AutostartEntryPath();
    const std::string folder = path.substr(0, path.rfind('/'));
    // The configuration folder may not exist yet in a fresh session.
    if (!MakeFolders(folder, 0755)) throw FileCreateError(path);
    SaveFileAtomically(path, AutostartEntryText(launcher));
}

void RemoveAutostartEntry() {
    const std::string path = AutostartEntryPath();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileCreateError(path);
}

std::string ProgramFolder() { return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(); }

void SetStartAtLogin(bool start) {
    const std::optional<std::string> launcher = InstalledLauncher(ProgramFolder());
    if (!launcher) return;
    if (start)
        WriteAutostartEntry(*launcher);
    else
        RemoveAutostartEntry();
}

bool AutostartEntryExists() {
    struct stat info {};
    return ::stat(AutostartEntryPath().c_str(), &info) == 0;
}

}  // namespace zv
