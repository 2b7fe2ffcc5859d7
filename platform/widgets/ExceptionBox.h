#pragma once
// The standard exception box and the guard every event handler runs through.
// Qt is not exception-safe, so no exception may leave a handler: the guard
// catches it, shows the box and returns, and the program keeps running.

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QMessageBox;
class QWidget;

namespace zv {

// Shows the modal box: stop icon, the application title as caption, OK, and
// the message with the full-stop rule (ExceptionBoxText). Never throws; with
// no application object, or once a stop was requested (StopRequests.h), the
// text goes to standard error instead.
void ShowExceptionBox(std::string_view utf8Message) noexcept;

// The box ShowExceptionBox would run, for its looks.
std::unique_ptr<QMessageBox> MakeExceptionBox(std::string_view utf8Message, QWidget* parent);

// The text shown for an exception that is not a std::exception.
inline constexpr std::string_view kUnknownErrorMessage = "不明なエラーが発生しました";
// The text shown when memory ran out (std::bad_alloc): the library's own
// words ("std::bad_alloc") tell the user nothing.
inline constexpr std::string_view kOutOfMemoryMessage = "メモリが不足しています";

// Runs body; an exception it throws is shown in the standard exception box.
// Returns true when body ran to its end. What body changed before the throw
// stays changed.
template <class F>
bool Guard(F&& body) noexcept {
    try {
        std::forward<F>(body)();
        return true;
    } catch (const std::bad_alloc&) {
        ShowExceptionBox(kOutOfMemoryMessage);
    } catch (const std::exception& error) {  // PlatformError is one of these
        ShowExceptionBox(error.what());
    } catch (...) {
        ShowExceptionBox(kUnknownErrorMessage);
    }
    return false;
}

// A window's handler as the slot a signal is connected to, run through Guard:
//   connect(Button1, &QPushButton::clicked, this, Guarded(this, &TFormOption::Button1Click));
// The handler takes the signal's arguments, or none. Handlers stay plain
// members that throw, so a test can call them straight.
template <class Receiver, class Owner, class... Args>
auto Guarded(Receiver* receiver, void (Owner::*handler)(Args...)) {
    return [receiver, handler](Args... args) { Guard([&] { (receiver->*handler)(args...); }); };
}

// Test seam: while one of these lives, ShowExceptionBox records what the box
// would show (UTF-8) instead of showing it. Recorders nest; the innermost
// records.
class ExceptionBoxRecorder {
public:
    struct Box {
        std::string caption;
        std::string text;  // with the full-stop rule applied
    };

    ExceptionBoxRecorder();
    ~ExceptionBoxRecorder();
    ExceptionBoxRecorder(const ExceptionBoxRecorder&) = delete;
    ExceptionBoxRecorder& operator=(const ExceptionBoxRecorder&) = delete;

    const std::vector<Box>& Shown() const { return shown_; }
    void Clear() { shown_.clear(); }

private:
    friend void ShowExceptionBox(std::string_view) noexcept;
    std::vector<Box> shown_;
    ExceptionBoxRecorder* outer_;
};

}  // namespace zv
