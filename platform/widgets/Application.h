#pragma once
// The application object both programs start with: Qt's application, the
// program's title, Japanese texts on Qt's standard buttons and the Japanese
// font names the programs store mapped to installed fonts.

#include <QApplication>
#include <QTranslator>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

class QWidget;

namespace zv {

// The application title ("Zelvanto", "Brimsel"): the caption of the standard
// exception box. Also set as QCoreApplication::applicationName.
QString Title();
void SetTitle(std::string_view utf8Title);

// Installs Qt's own Japanese translation (qtbase_ja) into app, so standard
// buttons read "OK", "キャンセル", "はい", ... Returns false when the
// translation file is not installed; the buttons then stay in English.
bool InstallJapaneseButtonTexts(QCoreApplication& app, QTranslator& translator);

// Holds back what Qt says while the application object is made. Where Qt
// finds no window system to show windows on (no X server, no Wayland
// compositor), it would end the program with a page of plugin advice and a
// core dump: instead the program says in one line what is missing and ends
// with status 1. Otherwise what was held back is said as usual.
class WindowSystemCheck {
public:
    explicit WindowSystemCheck(const char* argv0);
    ~WindowSystemCheck();
    WindowSystemCheck(const WindowSystemCheck&) = delete;
    WindowSystemCheck& operator=(const WindowSystemCheck&) = delete;
    // The application object is made: what was held back goes out.
    void Passed();

private:
    bool passed_ = false;
};

// The line said where no window system could be reached.
std::string NoWindowSystemLine(std::string_view program, const char* platform, const char* display,
                               const char* waylandDisplay);

class Application {
public:
    // argc must outlive the application (Qt keeps a reference to it).
    Application(int& argc, char** argv, std::string_view utf8Title);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // Until the font database, loading beside from the start, is loaded.
    // The destructor waits too; an application kept to the process's end
    // (never destroyed) must wait first, as the load must not run into the
    // process's exit.
    void WaitForFonts();

private:
    WindowSystemCheck check_;  // made before app_
    QApplication app_;
    QTranslator translator_;
    std::thread fontLoad_;
};

using MainWindowMaker = std::function<std::unique_ptr<QWidget>()>;

// With the application object made: the stop handling (StopRequests.h), the
// main window made by makeMainWindow, shown, and the message loop; the window
// is destroyed when the loop ends. A stop requested while the window was
// being made runs once it is made (makeMainWindow sets the stop function),
// and the window is then neither shown nor the loop run.
// An exception escaping these steps is shown in the standard exception box
// and 0 is returned, as by a program whose start failed but reported it.
int RunMainWindow(const MainWindowMaker& makeMainWindow);

// The whole program entry: the application with its title, then RunMainWindow.
int RunProgram(int& argc, char** argv, std::string_view utf8Title, const MainWindowMaker& makeMainWindow);

}  // namespace zv
