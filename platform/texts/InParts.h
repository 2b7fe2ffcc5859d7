#pragma once
// Work over a long list cut into parts that run side by side: a Plan.txt of
// a million lines is read and looked through at start-up, where every
// millisecond is one the user waits for the window.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace zv {

// How many parts `units` of work are worth: one per `perPart` units (a thread
// costs more than a short part saves), at most as many as the machine has
// cores, and never more than eight.
inline std::size_t PartsFor(std::size_t units, std::size_t perPart) {
    constexpr std::size_t kMostParts = 8;
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(units / std::max<std::size_t>(1, perPart), 1, std::min(cores, kMostParts));
}

// Runs work(part) for every part in 0 .. parts - 1, the first on the
// caller's thread and each other on a thread of its own, and returns once
// all have ended. When some threw, the exception of the lowest such part is
// thrown again, so the caller sees the one a walk in order would have met.
template <typename Work>
void RunInParts(std::size_t parts, const Work& work) {
    std::vector<std::exception_ptr> errors(parts);
    const auto run = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts > 0 ? parts - 1 : 0);
    try {
        for (std::size_t part = 1; part < parts; ++part) threads.emplace_back(run, part);
    } catch (...) {
        // No thread to be had: the parts not started run here instead.
        for (std::size_t part = threads.size() + 1; part < parts; ++part) run(part);
    }
    if (parts > 0) run(0);
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace zv
