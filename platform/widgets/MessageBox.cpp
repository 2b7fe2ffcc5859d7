#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <cstdio>

#include "platform/widgets/StopRequests.h"

namespace zv {
namespace {

MessageBoxScript* activeScript = nullptr;

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool Run(std::string_view utf8Text, std::string_view utf8Caption, bool withCancel, QWidget* parent) {
    if (activeScript) return activeScript->Answer({std::string(utf8Text), std::string(utf8Caption), withCancel});
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || StopRequested()) {
        // No windows to show it with, or nobody to answer it (the program is
        // being stopped): say it on standard error and take the safe answer,
        // so a confirmation never goes ahead unseen.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(utf8Caption.size()), utf8Caption.data(),
                     static_cast<int>(utf8Text.size()), utf8Text.data());
        return false;
    }
    auto box = MakeMessageBox(utf8Text, utf8Caption, withCancel, parent ? parent : QApplication::activeWindow());
    return box->exec() == QMessageBox::Ok;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(std::string_view utf8Text, std::string_view utf8Caption, bool withCancel,
                                            QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(FromUtf8(utf8Caption));
    box->setTextFormat(Qt::PlainText);
    box->setText(FromUtf8(utf8Text));
    box->setStandardButtons(withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    FitCaption(*box);
    return box;
}

int CaptionWidth(const QMessageBox& box) {
    // Title bars draw their caption in a bold face of about the program's
    // font; the window manager's font itself is out of reach. The bar also
    // holds the window's icon and its buttons, each about a line high.
    constexpr int kTitleBarLinesBesideCaption = 6;
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(box.windowTitle()) + kTitleBarLinesBesideCaption * metrics.height();
}

void FitCaption(QMessageBox& box) {
    // QMessageBox sizes itself to its text and ignores a minimum width; a
    // spacer across its grid is what it takes into account.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    grid->addItem(new QSpacerItem(CaptionWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                  1, grid->columnCount());
}

void ShowMessage(std::string_view utf8Text, std::string_view utf8Caption, QWidget* parent) {
    Run(utf8Text, utf8Caption, false, parent);
}

bool AskOkCancel(std::string_view utf8Text, std::string_view utf8Caption, QWidget* parent) {
    return Run(utf8Text, utf8Caption, true, parent);
}

MessageBoxScript::MessageBoxScript() : outer_(activeScript) { activeScript = this; }

MessageBoxScript::~MessageBoxScript() { activeScript = outer_; }

bool MessageBoxScript::Answer(Box box) {
    shown_.push_back(std::move(box));
    if (answers_.empty()) return true;
    bool ok = answers_.front();
    answers_.pop_front();
    return ok;
}

}  // namespace zv
