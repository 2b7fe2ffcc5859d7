#include "platform/texts/ThreadBeside.h"

#include <pthread.h>
#include <sched.h>

#include <system_error>
#include <utility>

namespace zv {

std::thread StartBeside(std::function<void()> work) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(here, &allowed)) return {};
    CPU_CLR(here, &allowed);
    if (CPU_COUNT(&allowed) == 0) return {};
    std::thread thread;
    try {
        thread = std::thread(std::move(work));
    } catch (const std::system_error&) {
        return {};
    }
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
    return thread;
}

}  // namespace zv
