#include "platform/widgets/Application.h"

#include "platform/widgets/DesktopStyle.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/JapaneseFonts.h"
#include "platform/widgets/StopRequests.h"

#include <QLibraryInfo>
#include <QWidget>

namespace zv {
namespace {

QString& TitleStore() {
    static QString title;
    return title;
}

}  // namespace

QString Title() { return TitleStore(); }

void SetTitle(std::string_view utf8Title) {
    TitleStore() = QString::fromUtf8(utf8Title.data(), static_cast<qsizetype>(utf8Title.size()));
    QCoreApplication::setApplicationName(TitleStore());
}

bool InstallJapaneseButtonTexts(QCoreApplication& app, QTranslator& translator) {
    // The user interface is Japanese whatever the system locale says.
    if (!translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    return app.installTranslator(&translator);
}

Application::Application(int& argc, char** argv, std::string_view utf8Title) : app_(argc, argv) {
    SetTitle(utf8Title);
    QApplication::setStyle(new DesktopStyle);  // the application owns it
    InstallJapaneseButtonTexts(app_, translator_);
    MapJapaneseFontNames();
}

Application::~Application() { QCoreApplication::removeTranslator(&translator_); }

int Application::Exec() { return app_.exec(); }

int RunMainWindow(const MainWindowMaker& makeMainWindow) {
    int exitCode = 0;
    // Before the window's constructor: it may show a box (a picture that
    // cannot be read), and a signal then must still end the program the
    // ordinary way, settings saved.
    InstallStopHandling();
    // The window is destroyed inside the guard, before the application.
    Guard([&] {
        std::unique_ptr<QWidget> mainWindow = makeMainWindow();
        // Asked to stop while it was being made: closed without being shown.
        if (RunStopRequestedEarly()) return;
        mainWindow->show();
        exitCode = QApplication::exec();
    });
    return exitCode;
}

int RunProgram(int& argc, char** argv, std::string_view utf8Title, const MainWindowMaker& makeMainWindow) {
    Application app(argc, argv, utf8Title);
    return RunMainWindow(makeMainWindow);
}

}  // namespace zv
