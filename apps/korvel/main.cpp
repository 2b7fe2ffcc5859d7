// Korvel: the month calendar with its two schedule slots. One copy runs per
// folder: a second one started in the same folder brings the first to the
// front and ends.
#include <memory>
#include <optional>

#include "forms/MainWindow.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/FolderInstance.h"
#include "platform/widgets/PlatformChoice.h"
#include "platform/widgets/StopRequests.h"

int main(int argc, char** argv) {
    // Before Qt looks at the session: XWayland where the session has it.
    zv::PreferXWayland();
    // While Qt reaches the window system, the wallpaper is decoded beside.
    std::optional<zv::TFormMainAhead> ahead(std::in_place);
    zv::Application app(argc, argv, "Zelvanto");
    // The menu entry's name: desktops match the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelvanto.Korvel"));
    // From the start: a signal while this copy looks for another one, or
    // while the window's start-up shows a box, ends it the ordinary way.
    zv::InstallStopHandling();
    zv::FolderInstance instance("korvel", ".");
    if (instance.Take() == zv::FolderInstance::Claim::AnotherRuns) return 0;
    return zv::RunMainWindow([&instance, &ahead] {
        auto window = std::make_unique<zv::TFormMain>();
        ahead.reset();  // what it read is taken, or of no more use
        zv::TFormMain* shown = window.get();
        instance.OnShowRequest([shown](const QString& token) { shown->ComeToFront(token); });
        zv::OnStopRequest([shown] { shown->CloseOnStopRequest(); });
        return window;
    });
}
