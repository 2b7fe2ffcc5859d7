#include "interop/WindowsZones.h"

#include <utility>

namespace zv {

const char* ZoneOfWindowsName(std::string_view windowsName) {
    // The zones of Windows' own table whose users most likely meet Korvel's;
    // each maps to the zone Windows names as its main city.
    static constexpr std::pair<std::string_view, const char*> kZones[] = {
        {"Tokyo Standard Time", "Asia/Tokyo"},
        {"Korea Standard Time", "Asia/Seoul"},
        {"China Standard Time", "Asia/Shanghai"},
        {"Taipei Standard Time", "Asia/Taipei"},
        {"Singapore Standard Time", "Asia/Singapore"},
        {"SE Asia Standard Time", "Asia/Bangkok"},
        {"India Standard Time", "Asia/Kolkata"},
        {"AUS Eastern Standard Time", "Australia/Sydney"},
        {"New Zealand Standard Time", "Pacific/Auckland"},
        {"Hawaiian Standard Time", "Pacific/Honolulu"},
        {"Alaskan Standard Time", "America/Anchorage"},
        {"Pacific Standard Time", "America/Los_Angeles"},
        {"Mountain Standard Time", "America/Denver"},
        {"Central Standard Time", "America/Chicago"},
        {"Eastern Standard Time", "America/New_York"},
        {"E. South America Standard Time", "America/Sao_Paulo"},
        {"UTC", "UTC"},
        {"GMT Standard Time", "Europe/London"},
        {"W. Europe Standard Time", "Europe/Berlin"},
        {"Romance Standard Time", "Europe/Paris"},
        {"Central Europe Standard Time", "Europe/Budapest"},
        {"Central European Standard Time", "Europe/Warsaw"},
        {"FLE Standard Time", "Europe/Kiev"},
        {"GTB Standard Time", "Europe/Bucharest"},
        {"Russian Standard Time", "Europe/Moscow"},
        {"Arabian Standard Time", "Asia/Dubai"},
    };
    for (const auto& [name, zone] : kZones) {
        if (name == windowsName) return zone;
    }
    return nullptr;
}

}  // namespace zv
