#include "platform/widgets/Application.h"

#include "platform/texts/ThreadBeside.h"
#include "platform/widgets/DesktopStyle.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/JapaneseFonts.h"
#include "platform/widgets/StopRequests.h"

#include <QFontDatabase>
#include <QLibraryInfo>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zv {
namespace {

QString& TitleStore() {
    static QString title;
    return title;
}

struct HeldMessage {
    QtMsgType type;
    const char* category;  // Qt's categories are static strings
    QString text;
};

struct StartMessages {
    QtMessageHandler previous = nullptr;
    std::string program;
    std::vector<HeldMessage> held;
};

StartMessages& Start() {
    static StartMessages start;
    return start;
}

std::string ProgramName(const char* argv0) {
    std::string_view path = argv0 ? argv0 : "";
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    return std::string(path.empty() ? "zelvanto" : path);
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        Start().held.push_back({type, context.category, text});
        return;
    }
    const std::string line = NoWindowSystemLine(Start().program, std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                                std::getenv("WAYLAND_DISPLAY"));
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::_Exit(1);  // the application object is half made: nothing may run on
}

}  // namespace

std::string NoWindowSystemLine(std::string_view program, const char* platform, const char* display,
                               const char* waylandDisplay) {
    const auto set = [](const char* value) { return value && *value; };
    std::string line(program);
    if (set(platform)) {
        line += ": the window system \"";
        line += platform;
        line += "\" (QT_QPA_PLATFORM) could not be started";
    } else if (!set(display) && !set(waylandDisplay)) {
        line += ": no X or Wayland display to show its window on (DISPLAY and WAYLAND_DISPLAY are not set)";
    } else {
        line += ": no X or Wayland display answers (";
        line += set(display) ? std::string("DISPLAY=") + display : std::string("DISPLAY not set");
        line += ", ";
        line += set(waylandDisplay) ? std::string("WAYLAND_DISPLAY=") + waylandDisplay
                                    : std::string("WAYLAND_DISPLAY not set");
        line += ")";
    }
    return line;
}

WindowSystemCheck::WindowSystemCheck(const char* argv0) {
    Start().program = ProgramName(argv0);
    Start().held.clear();
    Start().previous = qInstallMessageHandler(HoldStartMessage);
}

WindowSystemCheck::~WindowSystemCheck() { Passed(); }

void WindowSystemCheck::Passed() {
    if (passed_) return;
    passed_ = true;
    qInstallMessageHandler(Start().previous);
    std::vector<HeldMessage> held;
    held.swap(Start().held);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category);
        qt_message_output(message.type, context, message.text);
    }
}

QString Title() { return TitleStore(); }

void SetTitle(std::string_view utf8Title) {
    // The view need not end in a zero byte, so its length goes along.
    TitleStore() = QString::fromUtf8(utf8Title.data(), static_cast<qsizetype>(utf8Title.size()));
    QCoreApplication::setApplicationName(TitleStore());
}

bool InstallJapaneseButtonTexts(QCoreApplication& app, QTranslator& translator) {
    // The user interface is Japanese whatever the system locale says.
    if (!translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    return app.installTranslator(&translator);
}

Application::Application(int& argc, char** argv, std::string_view utf8Title)
    : check_(argc > 0 ? argv[0] : nullptr), app_(argc, argv) {
    check_.Passed();
    SetTitle(utf8Title);
    QApplication::setStyle(new DesktopStyle);  // the application owns it
    InstallJapaneseButtonTexts(app_, translator_);
    MapJapaneseFontNames();
    // The font database loads on a thread of its own while the first window
    // is made (the plan file read, the wallpaper decoded): fontconfig reads
    // its whole configuration and every font cache first, several
    // milliseconds the first text would otherwise wait for. Qt's font
    // database may be used from any thread; text laid out meanwhile waits
    // for the load. Without another processor the first text loads it.
    fontLoad_ = StartBeside([] { (void)QFontDatabase::families(); });
}

Application::~Application() {
    WaitForFonts();
    QCoreApplication::removeTranslator(&translator_);
}

void Application::WaitForFonts() {
    if (fontLoad_.joinable()) fontLoad_.join();
}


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
