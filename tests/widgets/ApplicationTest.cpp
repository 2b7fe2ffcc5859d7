/*
 * Checks the application's title, its Japanese button texts and the life of a main window under
 * RunMainWindow. Each test calls TestApplication() before it touches widgets. RunMainWindow takes
 * a function that makes the window, so a failure while making it can be shown to the user.
 */
#include "TestApplication.h"

#include "platform/texts/Errors.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace zv::test {
namespace {

TEST(ApplicationTest, TitleIsTheApplicationName) {
    TestApplication();
    EXPECT_EQ(Title(), QString("Zelvanto"));
    EXPECT_EQ(QCoreApplication::applicationName(), QString("Zelvanto"));
}

TEST(ApplicationTest, StandardButtonsReadInJapanese) {
    TestApplication();
    auto box = MakeMessageBox("確認", "題", true, nullptr);
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QString("OK"));
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QString("キャンセル"));
    EXPECT_TRUE(box->button(QMessageBox::Ok)->icon().isNull());
}

TEST(RunMainWindowTest, RunsUntilTheMainWindowClosesThenDestroysIt) {
    TestApplication();
    QPointer<QWidget> shown;
    bool wasVisible = false;
    int result = RunMainWindow([&] {
        auto window = std::make_unique<QWidget>();
        shown = window.get();
        // Fires only once the event loop is running, so the close is what ends the loop. The
        // QPointer turns null when the window is destroyed.
        QTimer::singleShot(0, window.get(), [&] {
            wasVisible = shown->isVisible();
            shown->close();
        });
        return window;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(wasVisible);
    EXPECT_TRUE(shown.isNull());
}

TEST(RunMainWindowTest, StartUpFailureIsShownAndEndsTheProgram) {
    TestApplication();
    ExceptionBoxRecorder recorder;
    // The return type is written out because a lambda that only throws would be deduced as void.
    int result = RunMainWindow([]() -> std::unique_ptr<QWidget> { throw FileOpenError("Option.dat"); });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(recorder.Shown().size(), 1u);
    EXPECT_EQ(recorder.Shown()[0].caption, "Zelvanto");
    // The box adds the full stop; the error's own message has none.
    EXPECT_EQ(recorder.Shown()[0].text, "ファイル Option.dat は開けません.");
}

}  // namespace
}  // namespace zv::test
