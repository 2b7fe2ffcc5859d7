#pragma once
// Windows time zone names ("Tokyo Standard Time") as Outlook and Exchange put
// them in TZID, for files that leave out the VTIMEZONE describing them.

#include <string_view>

namespace zv {

// The zoneinfo name of a Windows zone name, or nullptr for a name not known.
const char* ZoneOfWindowsName(std::string_view windowsName);

}  // namespace zv
