/*
 * Checks message and confirmation boxes in three ways: answered by a script without a window,
 * built but not shown, and really opened and clicked. MessageBoxScript holds queued answers and
 * records what would have been shown, so a test queues its answers before it asks. The real boxes
 * are driven by a timer set before the blocking call. The last test measures box widths against
 * their captions.
 */
#include "TestApplication.h"

#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

TEST(MessageBoxScriptTest, AnswersInOrderAndRecordsEveryBox) {
    TestApplication();
    MessageBoxScript script;
    // Answers are used first in, first out: the deletion question gets false and the saving
    // question gets true.
    script.AnswerNext(false);
    script.AnswerNext(true);
    EXPECT_FALSE(AskOkCancel("削除しますか", "確認"));
    EXPECT_TRUE(AskOkCancel("保存しますか", "確認"));
    ShowMessage("Plan.txtがありません", "読み込みエラー");
    EXPECT_TRUE(AskOkCancel("もう一度", "確認"));  // nothing queued: OK
    ASSERT_EQ(script.Shown().size(), 4u);
    EXPECT_EQ(script.Shown()[0].text, "削除しますか");
    EXPECT_EQ(script.Shown()[0].caption, "確認");
    EXPECT_TRUE(script.Shown()[0].withCancel);
    EXPECT_EQ(script.Shown()[2].text, "Plan.txtがありません");
    EXPECT_EQ(script.Shown()[2].caption, "読み込みエラー");
    EXPECT_FALSE(script.Shown()[2].withCancel);
    // Both queued answers went to the two questions; the plain message between the later boxes
    // records itself without needing one.
    EXPECT_EQ(script.PendingAnswers(), 0u);
}

TEST(MessageBoxTest, HasNoIconAndTheGivenButtons) {
    TestApplication();
    auto ok = MakeMessageBox("Plan.txtがありません", "読み込みエラー", false, nullptr);
    EXPECT_EQ(ok->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(ok->windowTitle(), QString("読み込みエラー"));
    EXPECT_EQ(ok->text(), QString("Plan.txtがありません"));
    EXPECT_EQ(ok->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    auto okCancel = MakeMessageBox("a", "b", true, nullptr);
    EXPECT_EQ(okCancel->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
}

struct ClickRow {
    const char* name;
    // NoButton stands for closing the window without pressing any button.
    QMessageBox::StandardButton click;
    bool expected;
};

class RealAskTest : public ::testing::TestWithParam<ClickRow> {};

TEST_P(RealAskTest, ReturnsWhetherOkWasChosen) {
    TestApplication();
    const auto click = GetParam().click;
    bool sawBox = false;
    // AskOkCancel blocks until its box closes, so the click has to be queued first and runs in the
    // box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        sawBox = true;
        // Closing the window counts as Cancel, so the expected result is false, just as for the
        // Cancel button.
        if (click == QMessageBox::NoButton)
            box->close();
        else
            box->button(click)->click();
    });
    EXPECT_EQ(AskOkCancel("続けますか", "確認"), GetParam().expected);
    // Shows that the answer came from a real box; without this, a false returned with no window
    // would pass the Cancel rows.
    EXPECT_TRUE(sawBox);
}

INSTANTIATE_TEST_SUITE_P(Clicks, RealAskTest,
                         ::testing::Values(ClickRow{"Ok", QMessageBox::Ok, true},
                                           ClickRow{"Cancel", QMessageBox::Cancel, false},
                                           ClickRow{"CloseBox", QMessageBox::NoButton, false}),
                         RowName{});

// A short text under a long caption: the window manager would cut the
// caption ("読み…") if the box were only as wide as its text. Each box is as
// wide as its caption in bold with room beside it for the title bar's icon
// and buttons.
TEST(MessageBoxWidth, TakesTheCaptionIntoAccount) {
    TestApplication();
    const struct {
        const char* name;
        std::unique_ptr<QMessageBox> box;
    } boxes[] = {
        {"message", MakeMessageBox("Plan.txtがありません", "読み込みエラー", false, nullptr)},
        {"confirmation", MakeMessageBox("削除", "文字列エラーの確認をする長い題名です", true, nullptr)},
        {"exception", MakeExceptionBox("x", nullptr)},
    };
    for (const auto& [name, box] : boxes) {
        // The boxes are never shown, so style and size must be settled by hand before width()
        // means anything.
        box->ensurePolished();
        box->adjustSize();
        QFont bold = box->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int caption = metrics.horizontalAdvance(box->windowTitle());
        // Two line heights stand for the room beside the caption: with a caption of 120 pixels and
        // a line height of 16, the box must be at least 152 wide.
        EXPECT_GE(box->width(), caption + 2 * metrics.height()) << name;
        EXPECT_GE(box->width(), CaptionWidth(*box)) << name;
    }
}

}  // namespace
}  // namespace zv::test
