#include "bench/common/OffscreenWindows.h"

#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zv::bench {
namespace {

constexpr const char* kRuntimeFolderStart = "/tmp/zv-bench-runtime-";

// Notes the first paint event of the widget it watches.
class PaintWatch : public QObject {
public:
    bool Seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) Seen = true;
        return false;
    }
};

}  // namespace

void UseOffscreenWindows() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    static char folder[] = "/tmp/zv-bench-runtime-XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_RUNTIME_DIR", folder, 1);
}

void RemoveOwnRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || std::string(runtime).rfind(kRuntimeFolderStart, 0) != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
}

bool ShowUntilPainted(QWidget& window, QWidget& part) {
    PaintWatch watch;
    part.installEventFilter(&watch);
    window.show();
    QElapsedTimer waited;
    waited.start();
    // The paint event reaches the filter before the widget; the widget has
    // painted by the time the call that delivered it returns.
    while (!watch.Seen && waited.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    part.removeEventFilter(&watch);
    return watch.Seen;
}

}  // namespace zv::bench
