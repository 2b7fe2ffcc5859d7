// What a Korvel left running on the desktop costs while nobody touches it:
// the wake-ups per second of the whole program (its threads' context
// switches, /proc/PID/task/*/status) against an idle empty Qt window and
// against one that also runs a 300 ms timer (the plan file's watch). All
// run at once over the same period on Qt's offscreen platform, so the
// machine's load falls on all alike. The date check (a timer to midnight, a
// clock-change descriptor, a look once a minute) must not make Korvel a
// busy sleeper: the second row holds Korvel to the watch's own cost.
//   bench_idle                 runs the rows
//   bench_idle --window [MS]   an idle window, with a timer of MS when given

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/BenchRows.h"

namespace {

namespace fs = std::filesystem;
using namespace zv::bench;

constexpr auto kSettle = std::chrono::seconds(4);
constexpr auto kPeriod = std::chrono::seconds(30);

int IdleWindow(int argc, char** argv, int timerMs) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(240, 313);
    window.show();
    QTimer timer;
    if (timerMs > 0) {
        timer.setInterval(timerMs);
        timer.start();
    }
    return app.exec();
}

pid_t Start(const std::vector<std::string>& command, const std::string& folder) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    std::vector<char*> args;
    for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

// Voluntary and involuntary context switches of every thread of the process.
long long Switches(pid_t pid) {
    long long total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream status(task.path() / "status");
        std::string key;
        long long value = 0;
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                status >> value;
                total += value;
            }
        }
    }
    return total;
}

std::string PerSecond(double rate) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f /s", rate);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--window")
        return IdleWindow(argc, argv, argc >= 3 ? std::atoi(argv[2]) : 0);

    // A session of its own: home, runtime folder, no session bus (reminders
    // then cost nothing but their start), the offscreen platform.
    const fs::path session = fs::temp_directory_path() / ("zv-bench-idle-" + std::to_string(::getpid()));
    fs::create_directories(session / "home");
    fs::create_directories(session / "run");
    fs::permissions(session / "run", fs::perms::owner_all);
    ::setenv("HOME", (session / "home").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (session / "run").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (session / "home/.config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (session / "home/.local/state").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string folder = (session / "calendar").string();
    if (std::system((std::string("'") + ZV_SAMPLEMAKER + "' '" + folder + "' --plans >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "bench_idle: the sample maker failed\n");
        return 1;
    }

    const std::string self = fs::canonical("/proc/self/exe").string();
    const pid_t korvel = Start({ZV_KORVEL}, folder);
    const pid_t empty = Start({self, "--window"}, folder);
    const pid_t watching = Start({self, "--window", "300"}, folder);
    std::this_thread::sleep_for(kSettle);
    const long long k0 = Switches(korvel), e0 = Switches(empty), w0 = Switches(watching);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kPeriod);
    const long long k1 = Switches(korvel), e1 = Switches(empty), w1 = Switches(watching);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const pid_t pid : {korvel, empty, watching}) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    fs::remove_all(session);

    const double korvelRate = (k1 - k0) / seconds, emptyRate = (e1 - e0) / seconds, watchRate = (w1 - w0) / seconds;
    // An idle empty window may not wake at all: the ratio counts one wake-up
    // per period more on both sides, so it stays finite and honest.
    const double extra = 1.0 / seconds;
    ReportRow({.Order = 100,
               .What = "idle Korvel's wake-ups vs an idle empty Qt window",
               .Measured = PerSecond(korvelRate),
               .Baseline = PerSecond(emptyRate),
               .Ratio = (korvelRate + extra) / (emptyRate + extra),
               .Goal = Target::None()});
    ReportRow({.Order = 101,
               .What = "idle Korvel's wake-ups vs an idle Qt window with a 300 ms timer",
               .Measured = PerSecond(korvelRate),
               .Baseline = PerSecond(watchRate),
               .Ratio = (korvelRate + extra) / (watchRate + extra),
               .Goal = Target::AtMost(1.5)});
    return 0;
}
