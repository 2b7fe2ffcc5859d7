// Brimsel: converts the plan file of the previous edition in the current
// directory to the current plan line form.

#include "converter/window/ConverterWindow.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/StopRequests.h"

int main(int argc, char** argv) {
    // The menu entry's name: desktops match the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelvanto.Brimsel"));
    return zv::RunProgram(argc, argv, "Brimsel", [] {
        auto window = std::make_unique<brimsel::TFormMain>();
        // Ended from outside (a signal, the session's end): closed without saving.
        zv::OnStopRequest([shown = window.get()] { shown->close(); });
        return std::unique_ptr<QWidget>(std::move(window));
    });
}
