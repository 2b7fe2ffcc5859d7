#include "platform/widgets/PlatformChoice.h"

#include <cstdlib>
#include <cstring>

namespace zv {

const char* PreferredPlatform(const char* qpaPlatform, const char* display, const char* waylandDisplay,
                              const char* sessionType) {
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    if (set(qpaPlatform) || !set(display)) return nullptr;
    const bool wayland = set(waylandDisplay) || (set(sessionType) && std::strcmp(sessionType, "wayland") == 0);
    return wayland ? "xcb;wayland" : nullptr;
}

void PreferXWayland() {
    const char* platform = PreferredPlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                             std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
    if (platform != nullptr) ::setenv("QT_QPA_PLATFORM", platform, 1);
}

}  // namespace zv
