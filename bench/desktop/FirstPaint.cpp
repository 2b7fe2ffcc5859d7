// Times a program from its launch to its first painted window, as a user
// sees it, from outside the program: "zv_bench_first_paint FOLDER PROGRAM
// [ARGUMENTS...]" starts PROGRAM in FOLDER and prints the milliseconds from
// just before the launch to the first moment its window showed what it
// settles on, and to the window's mapping, then ends the program.
//
// The window is the first one the window manager frames after the launch.
// Once it is mapped, rows of the screen across it are read back from the X
// server about every millisecond until they have held still for a while;
// the first reading equal to the last one is the first paint. Comparing with
// the settled picture rather than with what was there before keeps the
// window manager's own drawing of the frame, or a paint that came before the
// first reading, from being taken for the program's paint. Nothing is read
// before the mapping, so the program starts undisturbed.

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 12;            // screen rows read across the window
constexpr double kSettledMs = 400;   // unchanged this long: the window is finished
constexpr double kGiveUpMs = 30000;  // no window, or one that never holds still
constexpr long kBetweenReadingsNs = 1000000;

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
Owned<Reply> Own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// The first window a window manager reparents into its frame after the
// launch; 0 when none came in time or the program ended first.
xcb_window_t AwaitFramedWindow(xcb_connection_t* x, pid_t program, double until) {
    while (NowMs() < until) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const auto type = event->response_type & 0x7F;
            xcb_window_t window = 0;
            if (type == XCB_REPARENT_NOTIFY) window = reinterpret_cast<xcb_reparent_notify_event_t*>(event)->window;
            std::free(event);
            if (window != 0) return window;
        }
        if (xcb_connection_has_error(x) || waitpid(program, nullptr, WNOHANG) == program) return 0;
        const timespec pause{0, 200000};
        nanosleep(&pause, nullptr);
    }
    return 0;
}

bool Viewable(xcb_connection_t* x, xcb_window_t window) {
    const auto attributes = Own(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// FNV-1a over the screen rows that cross the window's visible part; 0 when
// the window cannot be read (gone, or wholly off the screen).
std::uint64_t Reading(xcb_connection_t* x, const xcb_screen_t& screen, xcb_window_t window) {
    const auto geometry = Own(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
    if (!geometry) return 0;
    const auto place =
        Own(xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, screen.root, 0, 0), nullptr));
    if (!place) return 0;
    const int left = std::max<int>(place->dst_x, 0);
    const int top = std::max<int>(place->dst_y, 0);
    const int right = std::min<int>(place->dst_x + geometry->width, screen.width_in_pixels);
    const int bottom = std::min<int>(place->dst_y + geometry->height, screen.height_in_pixels);
    if (right <= left || bottom <= top) return 0;
    std::vector<xcb_get_image_cookie_t> rows;
    for (int i = 0; i < kRows; ++i) {
        const int y = top + (bottom - top - 1) * i / (kRows - 1);
        rows.push_back(xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root, static_cast<std::int16_t>(left),
                                     static_cast<std::int16_t>(y), static_cast<std::uint16_t>(right - left), 1, ~0u));
    }
    std::uint64_t hash = 14695981039346656037ull;
    bool read = true;
    for (const auto cookie : rows) {
        const auto image = Own(xcb_get_image_reply(x, cookie, nullptr));
        if (!image) {
            read = false;
            continue;
        }
        const std::uint8_t* bytes = xcb_get_image_data(image.get());
        const int length = xcb_get_image_data_length(image.get());
        for (int i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return read ? (hash == 0 ? 1 : hash) : 0;
}

pid_t Launch(const char* folder, char** command) {
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder) != 0) _exit(127);
        execvp(command[0], command);
        _exit(127);
    }
    return child;
}

void End(pid_t program) {
    if (program <= 0) return;
    kill(program, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(program, nullptr, WNOHANG) == program) return;
        const timespec pause{0, 10000000};
        nanosleep(&pause, nullptr);
    }
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "zv_bench_first_paint: no X display\n");
        return 1;
    }
    const xcb_screen_t screen = *xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen.root, XCB_CW_EVENT_MASK, &events);
    // The selection is in force before the launch.
    Own(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    const double launched = NowMs();
    const pid_t program = Launch(argv[1], argv + 2);
    const double until = launched + kGiveUpMs;
    const xcb_window_t window = program > 0 ? AwaitFramedWindow(x, program, until) : 0;
    double mapped = -1;
    while (window != 0 && NowMs() < until) {
        if (Viewable(x, window)) {
            mapped = NowMs();
            break;
        }
    }
    struct Sample {
        double at;
        std::uint64_t hash;
    };
    std::vector<Sample> samples;
    while (mapped >= 0 && NowMs() < until) {
        // The pixels read are at least as new as the reading's start.
        const double at = NowMs();
        const std::uint64_t hash = Reading(x, screen, window);
        if (hash != 0) {
            if (samples.empty() || samples.back().hash != hash) samples.push_back({at, hash});
            if (at - samples.back().at >= kSettledMs) break;
        }
        const timespec pause{0, kBetweenReadingsNs};
        nanosleep(&pause, nullptr);
    }
    End(program);
    xcb_disconnect(x);
    if (samples.empty() || NowMs() >= until) {
        std::fprintf(stderr, "zv_bench_first_paint: %s showed no settled window\n", argv[2]);
        return 1;
    }
    const auto first = std::find_if(samples.begin(), samples.end(),
                                    [&](const Sample& sample) { return sample.hash == samples.back().hash; });
    std::printf("%.3f %.3f\n", first->at - launched, mapped - launched);
    return 0;
}
