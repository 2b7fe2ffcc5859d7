#include "TestApplication.h"

#include "platform/texts/Errors.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/StopRequests.h"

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

// A signal that comes while the main window's constructor shows a box (a
// picture that cannot be read): the box goes, the window is made to its
// end, then closed by the stop function without ever being shown.
TEST(RunMainWindowTest, AStopDuringTheStartUpBoxClosesTheWindowUnshown) {
    TestApplication();
    class Window : public QWidget {
    public:
        explicit Window(int& shows) : shows_(shows) {}
        void showEvent(QShowEvent*) override { ++shows_; }
        int& shows_;
    };
    int shows = 0, stops = 0;
    bool madeToTheEnd = false;
    testing::internal::CaptureStderr();
    const int result = RunMainWindow([&] {
        auto window = std::make_unique<Window>(shows);
        QTimer::singleShot(0, [] { RequestStop(); });
        ShowExceptionBox("ファイル Wall.jpg は開けません");  // runs until the request closes it
        // Later boxes of the start-up wait for nobody.
        ShowMessage("もう一つ", "題");
        madeToTheEnd = true;
        OnStopRequest([&stops, shown = window.get()] {
            ++stops;
            shown->close();
        });
        return window;
    });
    const std::string errors = testing::internal::GetCapturedStderr();
    OnStopRequest({});
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(madeToTheEnd);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(shows, 0);
    EXPECT_NE(errors.find("もう一つ"), std::string::npos) << errors;
}

// After a stop request every box says its text on standard error; a
// confirmation is answered Cancel.
TEST(StopRequestTest, BoxesAfterAStopRequestWaitForNobody) {
    TestApplication();
    OnStopRequest([] {});
    RequestStop();
    ASSERT_TRUE(StopRequested());
    testing::internal::CaptureStderr();
    ShowExceptionBox("ファイル Option.dat を作成できません");
    const bool ok = AskOkCancel("保存せずに終了しますか?", "終了");
    const std::string errors = testing::internal::GetCapturedStderr();
    OnStopRequest({});
    EXPECT_FALSE(StopRequested());
    EXPECT_FALSE(ok);
    EXPECT_NE(errors.find("Option.dat"), std::string::npos) << errors;
    EXPECT_NE(errors.find("保存せずに終了しますか?"), std::string::npos) << errors;
}

}  // namespace
}  // namespace zv::test
