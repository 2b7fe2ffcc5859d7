#pragma once
// Work begun at start-up beside the thread that starts the window, on
// another processor: the one that thread runs on is kept for it. Started
// on that processor (where the system puts a new thread first), the work
// would share it with the window's start for the milliseconds the
// scheduler takes to move it, and win nothing.

#include <functional>
#include <thread>

namespace zv {

// A thread running work on any processor the process may use but the
// calling thread's. Not joinable (work not run) where there is no other
// processor or no thread could be made: the caller then does without.
std::thread StartBeside(std::function<void()> work);

}  // namespace zv
