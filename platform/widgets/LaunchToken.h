#pragma once
// A token of the Wayland compositor's that lets the window of the copy that
// is already running take the focus (xdg-activation), asked for by a later
// start that was given none: a start from a terminal or a script, where no
// launcher made one. The compositor decides what the token is worth (sway
// gives it the focus; a stricter one may only mark the window).

#include <QByteArray>

namespace zv {

// The token, or empty when there is no Wayland session (WAYLAND_DISPLAY),
// its compositor has no xdg-activation, or it does not answer in time.
QByteArray NewLaunchToken(const char* appId);

}  // namespace zv
