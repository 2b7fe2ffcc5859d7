#pragma once
// Requests to end the program that come from outside its windows: SIGTERM,
// SIGINT and SIGHUP (logout, kill, a service manager) and the desktop
// session ending. Each ends in one call of the program's stop function,
// which closes the program as its close box does. Modal windows open at the
// time (dialogs, message boxes) are closed as cancelled first, and the stop
// function runs only once the handlers that opened them have returned, so
// what a dialog's closing does (a save) is done as usual.
//
// Nobody may be waiting at the screen when a stop comes (a logout, a service
// manager): from the first request on, the programs' boxes write their text
// to standard error instead of waiting for an answer.

#include <functional>

namespace zv {

// Installs the signal handlers and the session hook, once; needs the
// application object. Done before the main window is made, so a request
// that comes while its start-up is still showing a box is not lost: it is
// kept until the stop function is set.
void InstallStopHandling();

// Installs the handling (as InstallStopHandling) and sets the function a
// request ends in. An empty function forgets the requests made so far, as a
// fresh program start would (for tests).
void OnStopRequest(std::function<void()> stop);

// What a signal or the session's end does; for tests, and for the session hook.
void RequestStop();

// Whether a stop was requested; from then on no box waits for a person.
bool StopRequested();

// Runs the stop function now for a request that came before it was set
// (the main window was still being made); true when a stop was requested at
// all, so the caller neither shows the window nor runs the message loop.
bool RunStopRequestedEarly();

}  // namespace zv
