// The main window with other programs writing Plan.txt, and ended from
// outside its windows (a signal, the session's end).
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "platform/widgets/StopRequests.h"
#include "tests/gui/MainWindowSupport.h"

namespace zv::test {
namespace {

class OtherWritersWindowTest : public MainWindowTest {
protected:
    // What editors and sync tools do: a new file renamed over the old one.
    void ReplacePlanFile(const std::vector<std::string>& lines) {
        folder_.WriteLines("Plan.new", lines);
        std::filesystem::rename(folder_.PathOf("Plan.new"), folder_.PathOf("Plan.txt"));
    }
    // Double-clicks a day from inside the event loop, as a user's click
    // arrives: the entry dialog's own loop then runs nested in it.
    void DoubleClickDayLater(int day) {
        QTimer::singleShot(0, [this, day] {
            QTest::mouseMove(Handle(), QPoint(1, kWallHeight - 2));
            DoubleClick(CellCentre(kYear, kMonth, day));
        });
    }
};

TEST_F(OtherWritersWindowTest, APlanFileReplacedOnDiskShowsInTheSlots) {
    folder_.WriteLines("Plan.txt", {PlanLine(kYear, kMonth, kToday, 0, "old plan")});
    TFormMain& window = Open();
    EXPECT_EQ(window.Label1->text(), Utf8("old plan"));

    ReplacePlanFile({PlanLine(kYear, kMonth, kToday, 0, "written by another program"),
                     PlanLine(kYear, kMonth, kToday + 1, 0, "tomorrow's")});
    ASSERT_TRUE(WaitUntil([&] { return window.Label1->text() == Utf8("written by another program"); }, 5000))
        << window.Label1->text().toStdString();
    EXPECT_EQ(window.Label2->text(), Utf8("tomorrow's"));
    EXPECT_EQ(window.State().Plans().Count(), 2);
}

// Between changes nothing runs: the system's report of one wakes the watch,
// which sleeps again once it is taken in.
TEST_F(OtherWritersWindowTest, TheWatchSleepsUntilTheFolderOrTheFileChanges) {
    folder_.WriteLines("Plan.txt", {PlanLine(kYear, kMonth, kToday, 0, "old plan")});
    TFormMain& window = Open();
    ASSERT_TRUE(WaitUntil([&] { return !window.PlanWatchAwake(); }, 5000)) << "awake after the start";

    ReplacePlanFile({PlanLine(kYear, kMonth, kToday, 0, "renamed over")});
    ASSERT_TRUE(WaitUntil([&] { return window.Label1->text() == Utf8("renamed over"); }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return !window.PlanWatchAwake(); }, 5000)) << "awake after the rename";

    WriteBytes(folder_.PathOf("Plan.txt"), PlanLine(kYear, kMonth, kToday, 0, "then in place") + "\r\n");
    ASSERT_TRUE(WaitUntil([&] { return window.Label1->text() == Utf8("then in place"); }, 5000))
        << "the replaced file's own watch went with it: " << window.Label1->text().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !window.PlanWatchAwake(); }, 5000));

    folder_.WriteLines("Plan.sync-conflict-20261118-100000-ABCDEFG.txt",
                       {PlanLine(kYear, kMonth, kToday + 1, 0, "from a conflict copy")});
    EXPECT_TRUE(WaitUntil([&] { return window.Label2->text() == Utf8("from a conflict copy"); }, 5000))
        << window.Label2->text().toStdString();
}

TEST_F(OtherWritersWindowTest, APlanFileRewrittenInPlaceShowsInTheSlots) {
    folder_.WriteLines("Plan.txt", {PlanLine(kYear, kMonth, kToday, 0, "old plan")});
    TFormMain& window = Open();
    WriteBytes(folder_.PathOf("Plan.txt"), PlanLine(kYear, kMonth, kToday, 0, "edited in place") + "\r\n");
    EXPECT_TRUE(WaitUntil([&] { return window.Label1->text() == Utf8("edited in place"); }, 5000))
        << window.Label1->text().toStdString();
}

// SIGTERM, SIGINT, SIGHUP and the session's end all come as a stop request.
TEST_F(OtherWritersWindowTest, AStopRequestCancelsTheEntryDialogThenSavesAndCloses) {
    folder_.WriteLines("Plan.txt", {PlanLine(kYear, kMonth, kToday, 0, "mine")});
    TFormMain& window = Open();
    OnStopRequest([&window] { window.CloseOnStopRequest(); });
    window.move(123, 77);  // settings changed since the start: the position

    bool dialogRan = false;
    ModalDialogDriver<TFormInput> driver(
        [] { return FormInput && FormInput->isVisible() && FormInput->Editor().IsOpen() ? FormInput : nullptr; },
        [&](TFormInput& dialog) {
            dialogRan = true;
            // A plan typed and added, but the dialog never committed.
            dialog.EditP1->setText(Utf8("never committed"));
            QTest::mouseClick(dialog.ButtonP1, Qt::LeftButton);
            ReplacePlanFile(
                {PlanLine(kYear, kMonth, kToday, 0, "mine"), PlanLine(kYear, kMonth, kToday + 2, 0, "theirs")});
            RequestStop();
        });
    DoubleClickDayLater(kToday);
    ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }, 10000));
    EXPECT_TRUE(dialogRan);
    EXPECT_TRUE(boxes_.Shown().empty());

    EXPECT_EQ(folder_.ReadLines("Plan.txt"),
              (std::vector<std::string>{PlanLine(kYear, kMonth, kToday, 0, "mine"),
                                        PlanLine(kYear, kMonth, kToday + 2, 0, "theirs")}));
    OptionValues saved;
    ReadOptionFile(folder_.PathOf(kOptionFileName), saved);
    EXPECT_EQ(saved.WindowLeft, 123);
    EXPECT_EQ(saved.WindowTop, 77);
    OnStopRequest({});
}

TEST_F(OtherWritersWindowTest, AStopRequestWithNoDialogOpenClosesAndSaves) {
    TFormMain& window = Open();
    OnStopRequest([&window] { window.CloseOnStopRequest(); });
    window.move(211, 99);
    RequestStop();
    ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }, 5000));
    OptionValues saved;
    ReadOptionFile(folder_.PathOf(kOptionFileName), saved);
    EXPECT_EQ(saved.WindowLeft, 211);
    OnStopRequest({});
}

}  // namespace
}  // namespace zv::test
