#pragma once
// A window pinned to the desktop: below every other window, on every
// workspace, out of the taskbar and the pager. Under X11 these are window
// manager states (_NET_WM_STATE_BELOW through Qt's stays-on-bottom flag,
// _STICKY, _SKIP_TASKBAR and _SKIP_PAGER set on the window and asked of the
// window manager). Wayland lets no client place itself so: there the
// switch says it cannot.

#include <Qt>

class QWindow;

namespace zv {

// Whether this session's windows can be pinned (an X11 display).
bool PinningPossible();
// The flags a pinned (or no longer pinned) window has.
Qt::WindowFlags PinnedFlags(Qt::WindowFlags flags, bool pinned);
// The states besides the flag's, on the native window: written into the
// window's properties before it is mapped (the window manager reads them
// when it takes the window) and asked of the window manager once mapped.
void SetPinnedStates(QWindow* window, bool pinned);

}  // namespace zv
