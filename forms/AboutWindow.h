#pragma once
// The About window: the product's title and version above the help text.
// Created once, on the first request, owned by the main window; its close
// box only hides it.

#include <QWidget>

#include <cstddef>
#include <string>

class QFrame;
class QLabel;

namespace zv {

class WrappedTextView;

class TFormInfo : public QWidget {
    Q_OBJECT
public:
    // helpFolder: the folder Korvel started in, ending in "/"; Help.TXT is
    // read from there once, now. A failure is shown and the window keeps its
    // design text.
    TFormInfo(const std::string& helpFolder, QWidget* owner);
    ~TFormInfo() override;

    // Loads Help.TXT into Memo1.
    void FormCreate();
    // Makes the window visible and brings it to the front; the first time it
    // is centred on the screen.
    void ShowInFront();

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;          // the title
    QLabel* Label2 = nullptr;          // the version
    QLabel* Label3 = nullptr;          // the credit line
    WrappedTextView* Memo1 = nullptr;  // read-only, wrapped at its width

private:
    std::string helpFolder_;
    bool placed_ = false;
};

// The help text's name, also the name its error message quotes.
inline constexpr const char* kHelpFileName = "Help.TXT";
// More than a text area is made to hold: refused with MemoLimitError.
inline constexpr std::size_t kMemoLimitBytes = std::size_t{16} << 20;

}  // namespace zv
