#pragma once
// Whether the window system tells a program where its top-level windows are.

namespace zv {

// False on Wayland: the compositor places windows and keeps where to
// itself, and Qt answers a made-up position (the frame's offset, or 0, 0).
// Needs the application object.
bool WindowPositionKnown();

}  // namespace zv
