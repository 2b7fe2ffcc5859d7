#include "services/XdgFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace zv {

std::string XdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/" + underHome;
}

bool MakeFolders(const std::string& folder, unsigned mode) {
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        if (::mkdir(folder.substr(0, at).c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace zv
