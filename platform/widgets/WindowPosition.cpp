#include "platform/widgets/WindowPosition.h"

#include <QGuiApplication>

namespace zv {

bool WindowPositionKnown() {
    // "wayland", "wayland-egl", "wayland-xcomposite-…": every Wayland plugin.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace zv
