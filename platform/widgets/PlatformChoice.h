#pragma once
// Which window system Korvel asks Qt for. On a Wayland session it prefers
// X11 through XWayland, where a window can keep its position, lose its
// title bar in place and stay on top; native Wayland keeps none of these.
// The user's own choice (QT_QPA_PLATFORM, or -platform) always wins.

namespace zv {

// The platform list to ask for, or nullptr for Qt's own choice: "xcb;wayland"
// (X11 first, Wayland when no X server answers) on a Wayland session that
// also offers an X display, nothing otherwise or when qpaPlatform is set.
const char* PreferredPlatform(const char* qpaPlatform, const char* display, const char* waylandDisplay,
                              const char* sessionType);

// Sets QT_QPA_PLATFORM from PreferredPlatform and this process's
// environment; before the application object is made.
void PreferXWayland();

}  // namespace zv
