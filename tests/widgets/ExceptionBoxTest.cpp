/*
 * Checks how a thrown exception becomes an error box and how control then comes back to the
 * caller. Guard runs a body and Guarded wraps a slot; both catch what escapes and pass its text on
 * to be shown. Tests that look only at the text hold an ExceptionBoxRecorder, which collects it so
 * that no window blocks the run. The application object comes first in each test, then the
 * recorder, then the code that throws.
 */
#include "TestApplication.h"

#include "platform/texts/Errors.h"
#include "platform/widgets/ExceptionBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>
#include <functional>

#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

struct GuardRow {
    const char* name;
    std::function<void()> body;
    std::string expectedText;
};

class GuardTest : public ::testing::TestWithParam<GuardRow> {};

TEST_P(GuardTest, ShowsWhatTheHandlerThrewAndReturns) {
    TestApplication();
    ExceptionBoxRecorder recorder;
    int reached = 0;
    bool completed = Guard([&] {
        ++reached;  // what ran before the throw stays done
        GetParam().body();
        ++reached;
    });
    EXPECT_FALSE(completed);
    EXPECT_EQ(reached, 1);
    // ASSERT stops the test here when nothing was recorded, because the next lines index element
    // 0.
    ASSERT_EQ(recorder.Shown().size(), 1u);
    EXPECT_EQ(recorder.Shown()[0].caption, "Zelvanto");
    EXPECT_EQ(recorder.Shown()[0].text, GetParam().expectedText);
}

// The rows pin the rule for the closing stop: "out of memory" is shown as "out of memory.", while
// a text ending in a parenthesis is left alone. The thrown 42 carries no message, so the fixed
// unknown-error text stands in for it.
INSTANTIATE_TEST_SUITE_P(
    Throws, GuardTest,
    ::testing::Values(
        GuardRow{"FileOpenGetsFullStop", [] { throw FileOpenError("Plan.txt"); }, "ファイル Plan.txt は開けません."},
        GuardRow{"ClosingParenthesisKeepsNoStop", [] { throw ListIndexError(5); },
                 "リストのインデックスが範囲を超えています (5)"},
        GuardRow{"StandardException", [] { throw std::runtime_error("out of memory"); }, "out of memory."},
        GuardRow{"AnythingElse", [] { throw 42; }, std::string(kUnknownErrorMessage) + "."},
        GuardRow{"OutOfMemory", [] { throw std::bad_alloc(); }, "メモリが不足しています."}),
    RowName{});

TEST(GuardTest, BodyThatSucceedsShowsNothing) {
    TestApplication();
    ExceptionBoxRecorder recorder;
    EXPECT_TRUE(Guard([] {}));
    EXPECT_TRUE(recorder.Shown().empty());
}

struct RenameHandlers {
    QString seen;
    void Renamed(const QString& name) {
        seen = name;
        throw FileOpenError("Plan.txt");
    }
};

TEST(GuardTest, GuardedSlotTakesTheSignalsArgumentsAndShowsWhatItThrew) {
    TestApplication();
    ExceptionBoxRecorder recorder;
    QObject source;
    RenameHandlers handlers;
    // Qt does not support exceptions that leave a slot, so the member function is connected
    // through Guarded. The connection is direct, so box and argument are recorded before
    // setObjectName returns.
    QObject::connect(&source, &QObject::objectNameChanged, &source, Guarded(&handlers, &RenameHandlers::Renamed));
    source.setObjectName(QStringLiteral("Button1"));  // the throw stopped in the slot
    EXPECT_EQ(handlers.seen, QStringLiteral("Button1"));
    ASSERT_EQ(recorder.Shown().size(), 1u);
    EXPECT_EQ(recorder.Shown()[0].text, "ファイル Plan.txt は開けません.");
}

TEST(ExceptionBoxTest, LooksLikeTheStandardBox) {
    TestApplication();
    auto box = MakeExceptionBox("ストリームへの書き込みエラー", nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->windowTitle(), QString("Zelvanto"));
    EXPECT_EQ(box->text(), QString("ストリームへの書き込みエラー."));
    EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // Plain text keeps Qt from reading markup in a message, such as a file name containing "<b>".
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

TEST(ExceptionBoxTest, RealBoxIsModalAndClosesWithOk) {
    TestApplication();
    QString seenTitle, seenText;
    bool wasModal = false;
    // Queued before the box opens, because ShowExceptionBox does not return until the box closes.
    // The timer fires inside the modal box's event loop and clicks OK to end it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        wasModal = box->isModal();
        seenTitle = box->windowTitle();
        seenText = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    ShowExceptionBox("ファイル <b>x</b> を作成できません");
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(seenTitle, QString("Zelvanto"));
    EXPECT_EQ(seenText, QString("ファイル <b>x</b> を作成できません."));
}

// Recorders nest: "a" reaches only the inner one, and once that is destroyed "b" goes to the outer
// one, whose count of 1 also proves it never saw "a".
TEST(ExceptionBoxTest, InnermostRecorderRecords) {
    TestApplication();
    ExceptionBoxRecorder outer;
    {
        ExceptionBoxRecorder inner;
        ShowExceptionBox("a");
        EXPECT_EQ(inner.Shown().size(), 1u);
    }
    ShowExceptionBox("b");
    ASSERT_EQ(outer.Shown().size(), 1u);
    EXPECT_EQ(outer.Shown()[0].text, "b.");
}

}  // namespace
}  // namespace zv::test
