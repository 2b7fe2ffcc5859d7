#pragma once
// Requests to end the program that come from outside its windows: SIGTERM,
// SIGINT and SIGHUP (logout, kill, a service manager) and the desktop
// session ending. Each ends in one call of the program's stop function,
// which closes the program as its close box does. Modal windows open at the
// time (dialogs, message boxes) are closed as cancelled first, and the stop
// function runs only once the handlers that opened them have returned, so
// what a dialog's closing does (a save) is done as usual.

#include <functional>

namespace zv {

// Installs the signal handlers and the session hook (once) and sets the
// function a request ends in. Needs the application object.
void OnStopRequest(std::function<void()> stop);

// What a signal or the session's end does; for tests, and for the session hook.
void RequestStop();

}  // namespace zv
