#pragma once
// Start at login: an XDG autostart entry that runs the installed launcher,
// so Korvel starts in the user's calendar folder as it does from the menu.

#include <optional>
#include <string>

namespace zv {

// $XDG_CONFIG_HOME/autostart/zelvanto-korvel.desktop (~/.config without an
// absolute XDG_CONFIG_HOME).
std::string AutostartEntryPath();
// The launcher installed beside the program (programDir holds korvel), when
// it is there: a build tree has none, and an entry would start nothing.
std::optional<std::string> InstalledLauncher(const std::string& programDir);
// The folder of the running program (file-system bytes).
std::string ProgramFolder();
// Writes or removes the entry for the launcher beside the running program;
// where none is installed, nothing is done.
void SetStartAtLogin(bool start);
// The entry's text for this launcher.
std::string AutostartEntryText(const std::string& launcher);
// Written whole (the folder made when missing) or removed; a missing entry
// removed is no error.
void WriteAutostartEntry(const std::string& launcher);
void RemoveAutostartEntry();
bool AutostartEntryExists();

}  // namespace zv
