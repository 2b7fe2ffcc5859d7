#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/MessageBox.h"

#include "platform/texts/Errors.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/StopRequests.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace zv {
namespace {

ExceptionBoxRecorder* activeRecorder = nullptr;

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::unique_ptr<QMessageBox> MakeExceptionBox(std::string_view utf8Message, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(QMessageBox::Critical);
    box->setWindowTitle(Title());
    // Messages quote file names and stored texts: never read them as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(FromUtf8(ExceptionBoxText(utf8Message)));
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    // Must follow setWindowTitle: the width is measured from the caption already set.
    FitCaption(*box);
    return box;
}

void ShowExceptionBox(std::string_view utf8Message) noexcept {
    try {
        if (activeRecorder) {
            activeRecorder->shown_.push_back({Title().toStdString(), ExceptionBoxText(utf8Message)});
            return;
        }
        // Without an application, or while the program is being stopped
        // (nobody may be there to press OK), the error goes to standard error.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || StopRequested()) {
            std::fprintf(stderr, "%s\n", ExceptionBoxText(utf8Message).c_str());
            return;
        }
        auto box = MakeExceptionBox(utf8Message, QApplication::activeWindow());
        box->exec();
    } catch (...) {
        // Nothing is left to report with; the handler still must not throw.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(utf8Message.size()), utf8Message.data());
    }
}

ExceptionBoxRecorder::ExceptionBoxRecorder() : outer_(activeRecorder) { activeRecorder = this; }

ExceptionBoxRecorder::~ExceptionBoxRecorder() { activeRecorder = outer_; }

}  // namespace zv
