#pragma once
// The programs' own messages: modal boxes with a Japanese text and caption, no
// icon, and OK, or OK and Cancel where a confirmation is asked.
//
// Texts are UTF-8 (the programs' own texts are UTF-8 literals in the source);
// a caller that quotes a stored text converts it first (Cp932ToUtf8Lossy).

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QMessageBox;
class QWidget;

namespace zv {

// OK only. parent: the window the box belongs to; null means the active window.
void ShowMessage(std::string_view utf8Text, std::string_view utf8Caption, QWidget* parent = nullptr);

// OK and Cancel; true when OK was chosen (closing the box counts as Cancel).
// Without an application object, or once a stop was requested
// (StopRequests.h), the text goes to standard error (ShowMessage's too) and
// the answer is Cancel.
bool AskOkCancel(std::string_view utf8Text, std::string_view utf8Caption, QWidget* parent = nullptr);

// The box ShowMessage (withCancel false) or AskOkCancel would run, for its looks.
std::unique_ptr<QMessageBox> MakeMessageBox(std::string_view utf8Text, std::string_view utf8Caption, bool withCancel,
                                            QWidget* parent);

// Makes box at least as wide as its caption needs in a window manager's title
// bar (the caption in bold, and room for the bar's icon and buttons), so a
// short text under a long caption never gets the caption cut. Both kinds of
// box (these and the exception box) go through it.
void FitCaption(QMessageBox& box);
// The width FitCaption gives a box at least.
int CaptionWidth(const QMessageBox& box);

// Test seam: while one of these lives, no box is shown. Each box is recorded
// and answered with the next queued answer (true = OK); with the queue empty
// the answer is OK. Scripts nest; the innermost answers.
class MessageBoxScript {
public:
    struct Box {
        std::string text;
        std::string caption;
        bool withCancel = false;
    };

    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void AnswerNext(bool ok) { answers_.push_back(ok); }
    const std::vector<Box>& Shown() const { return shown_; }
    // Answers queued but not yet used.
    std::size_t PendingAnswers() const { return answers_.size(); }
    void Clear() { shown_.clear(); }

    bool Answer(Box box);

private:
    std::vector<Box> shown_;
    std::deque<bool> answers_;
    MessageBoxScript* outer_;
};

}  // namespace zv
