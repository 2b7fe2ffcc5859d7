#include "platform/widgets/StopRequests.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace zv {
namespace {

std::function<void()>& StopFunction() {
    static std::function<void()> stop;
    return stop;
}

bool& StopPending() {
    static bool pending = false;
    return pending;
}

// A request has come since the start (or the last reset).
bool requested = false;
// A request came before the stop function was set and is still to be served.
bool deferred = false;
bool installed = false;

// The signal handler may only write a byte; the event loop reads it.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Closes what is open above the main window, innermost first: pop-up menus,
// then modal dialogs and message boxes as cancelled.
void CloseModalWindows() {
    for (int guard = 0; guard < 64; ++guard) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            continue;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
}

// Waits for every nested event loop (a dialog's exec) to unwind before the
// stop function runs: the handler that opened a dialog finishes first.
void StopStep() {
    if (!requested) {  // forgotten meanwhile (OnStopRequest with no function)
        StopPending() = false;
        return;
    }
    CloseModalWindows();
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(20, qApp, &StopStep);
        return;
    }
    StopPending() = false;
    if (!StopFunction()) {
        deferred = true;
        return;
    }
    StopFunction()();
}

void InstallSignalHandlers() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[16];
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], bytes, sizeof bytes);
        RequestStop();
    });
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallStopHandling() {
    if (installed || qApp == nullptr) return;
    installed = true;
    InstallSignalHandlers();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) { RequestStop(); });
}

void OnStopRequest(std::function<void()> stop) {
    if (!stop) requested = deferred = StopPending() = false;
    StopFunction() = std::move(stop);
    InstallStopHandling();
}

bool StopRequested() { return requested; }

bool RunStopRequestedEarly() {
    if (!requested) return false;
    if (deferred && StopFunction()) {
        deferred = false;
        StopFunction()();
    }
    return true;
}

void RequestStop() {
    requested = true;
    if (StopPending()) return;
    StopPending() = true;
    QTimer::singleShot(0, qApp, &StopStep);
}

}  // namespace zv
