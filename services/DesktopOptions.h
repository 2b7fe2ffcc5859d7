#pragma once
// The desktop switches, kept in Korvel.ini's [Desktop] group beside
// Option.dat: the old program's file stays as an old copy can read it.

#include <string>

namespace zv {

struct DesktopOptions {
    bool Reminders = true;      // notifications of today's plans and those inside their lead days
    bool StartAtLogin = false;  // an XDG autostart entry starts the launcher
    bool Pinned = false;        // below other windows, on every workspace, out of taskbar and pager
};

// Korvel.ini in the base folder (which ends in "/").
std::string DesktopOptionsPath(const std::string& baseDir);
// The defaults for a missing file or key.
DesktopOptions LoadDesktopOptions(const std::string& baseDir);
// Keeps every other group and key of the file as it was.
void SaveDesktopOptions(const std::string& baseDir, const DesktopOptions& options);

}  // namespace zv
