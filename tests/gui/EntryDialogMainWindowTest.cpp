// The entry dialog as the main window runs it: a double click on a day opens
// it modally, and whichever way it closes, the main window sorts, purges and
// writes Plan.txt and refreshes.
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

#include "forms/EntryDialog.h"
#include "forms/UpDown.h"
#include "tests/gui/MainWindowSupport.h"

namespace zv::test {
namespace {

using test::PrintTo;

// Runs act on the entry dialog once it is up and past its set-up.
struct EntryDialogDriver : ModalDialogDriver<TFormInput> {
    // The finder yields the dialog once it is visible and its editor is open, and null before
    // that. Visibility alone is not enough: the dialog finishes its set-up on a timer after it is
    // shown, and buttons pressed before then do nothing.
    explicit EntryDialogDriver(std::function<void(TFormInput&)> act)
        : ModalDialogDriver(
              [] { return FormInput && FormInput->isVisible() && FormInput->Editor().IsOpen() ? FormInput : nullptr; },
              std::move(act)) {}
};

// Sends one key press per UTF-16 unit directly to the edit, with the character carried as the
// event's text. A character outside the basic plane would arrive as two half presses, so the texts
// typed here stay within it.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

void Press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Reads the display text from the list's model, so rows scrolled out of view are included.
QStringList Items(const TFormInput& dialog) {
    QStringList items;
    const QAbstractItemModel* list = dialog.ListBoxP1->model();
    for (int i = 0; i < list->rowCount(); ++i) items << list->index(i, 0).data().toString();
    return items;
}

// Ends the last line with CR LF too, and gives an empty string for no lines, so it can be compared
// with a file's whole contents.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The window takes a double click's day from the last pointer move. A
// pointer resting where an earlier test left it brings a new window no move,
// so it is moved off first, as a user's hand would be.
class EntryWindowTest : public MainWindowTest {
protected:
    // The dialog runs modally inside the double click, so this returns after the dialog has
    // closed. The driver must therefore exist before the call.
    void DoubleClickDay(int day) {
        QTest::mouseMove(Handle(), QPoint(1, kWallHeight - 2));
        DoubleClick(CellCentre(kYear, kMonth, day));
    }
};

using EntryFromMainWindowTest = EntryWindowTest;

TEST_F(EntryFromMainWindowTest, AddingForThreeDaysThenCommittingWritesSortedLinesWithCrLf) {
    // A later plan first, and with a bare LF: the file comes back sorted, CR LF.
    folder_.WriteLines("Plan.txt", {PlanLine(2024, 6, 25, 0, "later")});
    TFormMain& window = Open();
    bool parentedToTheWindow = false;
    // The lambda captures by reference and runs during DoubleClickDay below, so what it writes to
    // must be declared before the driver.
    EntryDialogDriver driver([&](TFormInput& dialog) {
        parentedToTheWindow = dialog.parentWidget() == &window;
        EXPECT_EQ(dialog.windowTitle(), Utf8("2024年6月18日の予定入力"));
        Type(dialog.EditP1, QStringLiteral("abc"));
        // Two presses take the consecutive days from 1 to 3, and the next two take the lead days
        // from 0 to 2.
        Press(dialog.UpDownP2->UpButton());
        Press(dialog.UpDownP2->UpButton());
        Press(dialog.UpDownP3->UpButton());
        Press(dialog.UpDownP3->UpButton());
        Press(dialog.ButtonP1);
        EXPECT_EQ(Items(dialog),
                  QStringList({Utf8("abc 2日前から表示"), Utf8("abc 1日後の予定"), Utf8("abc 2日後の予定")}));
        // Closing through Button1 commits. It has to be the last step, because the dialog is gone
        // for the main window afterwards.
        Press(dialog.Button1);
    });
    DoubleClickDay(18);
    ASSERT_TRUE(driver.Ran());
    EXPECT_TRUE(parentedToTheWindow);
    // The global pointer is null again once the modal run is over, which keeps a later driver from
    // finding a dead dialog.
    EXPECT_EQ(FormInput, nullptr);

    // The lead of 2 belongs to the first day alone; the two following days are stored with 0. The
    // bytes are compared, not the lines, so that the line ends are checked as well.
    EXPECT_EQ(ReadBytes(folder_.PathOf("Plan.txt")),
              CrLf({PlanLine(2024, 6, 18, 2, "abc"), PlanLine(2024, 6, 19, 0, "abc"), PlanLine(2024, 6, 20, 0, "abc"),
                    PlanLine(2024, 6, 25, 0, "later")}));
    // The refresh: day 18 selected, its slot shows the plan.
    EXPECT_EQ(Caption(), Utf8("2024年6月18日"));
    EXPECT_EQ(window.Label1->text(), Utf8("abc"));
    EXPECT_TRUE(boxes_.Shown().empty());
}

// The lines for the 19th and 20th are plans of other days and stay out of the list. The 18th's own
// line shows no lead note although its lead is 2, because the note appears for entries made or
// rewritten in the open dialog.
TEST_F(EntryFromMainWindowTest, ReopeningTheDayListsItsOwnLineByTextAlone) {
    folder_.WriteLines("Plan.txt", {PlanLine(2024, 6, 18, 2, "abc"), PlanLine(2024, 6, 19, 0, "abc"),
                                    PlanLine(2024, 6, 20, 0, "abc")});
    Open();
    QStringList listed;
    EntryDialogDriver driver([&](TFormInput& dialog) {
        listed = Items(dialog);
        Press(dialog.Button2);
    });
    DoubleClickDay(18);
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(listed, QStringList({Utf8("abc")}));
}

TEST_F(EntryFromMainWindowTest, APastedLineBreakOrNulNeverReachesPlanTxt) {
    folder_.WriteLines("Plan.txt", {PlanLine(2024, 6, 25, 0, "later")});
    Open();
    EntryDialogDriver driver([&](TFormInput& dialog) {
        dialog.EditP1->setFocus();
        // The length 11 is needed because of the embedded NUL: 6 for "copied", 1 for the NUL and 4
        // for "text". Without it the string would end at "copied" and the refusal would go
        // untested.
        QGuiApplication::clipboard()->setText(QString::fromUtf8("copied\0text", 11));
        QTest::keySequence(dialog.EditP1, QKeySequence::Paste);
        // The first paste must have left the edit empty, since the saved text is just "multi
        // line", with the line break turned into a space.
        QGuiApplication::clipboard()->setText(QStringLiteral("multi\nline"));
        QTest::keySequence(dialog.EditP1, QKeySequence::Paste);
        Press(dialog.ButtonP1);
        Press(dialog.Button1);
    });
    DoubleClickDay(18);
    ASSERT_TRUE(driver.Ran());
    // One plan a line, and every line read back.
    EXPECT_EQ(ReadBytes(folder_.PathOf("Plan.txt")),
              CrLf({PlanLine(2024, 6, 18, 0, "multi line"), PlanLine(2024, 6, 25, 0, "later")}));
    EXPECT_EQ(Window().Label1->text(), Utf8("multi line"));
    EXPECT_TRUE(boxes_.Shown().empty());
}

struct AnswerRow {
    const char* name;
    bool rewrite;  // else delete
    bool ok;
    std::vector<std::string> expected;
};

class EntryAnswerTest : public EntryWindowTest, public ::testing::WithParamInterface<AnswerRow> {};

TEST_P(EntryAnswerTest, ReachesPlanTxtOnlyOnOk) {
    const AnswerRow& row = GetParam();
    folder_.WriteLines("Plan.txt", {PlanLine(2024, 6, 18, 0, "abc"), PlanLine(2024, 6, 18, 1, "def")});
    Open();
    // The answer is queued before the dialog opens, since the message box comes up while the
    // driver is still pressing the button.
    messages_.AnswerNext(row.ok);
    EntryDialogDriver driver([&](TFormInput& dialog) {
        QListView* list = dialog.ListBoxP1;
        // Row 1 is "def", the second of the two plans; selecting it also loads its lead of 1 into
        // the edit.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        dialog.EditP1->clear();
        Type(dialog.EditP1, QStringLiteral("xyz"));
        // The delete rows type "xyz" as well, which shows that a delete goes by the selected entry
        // and not by the text in the edit.
        Press(row.rewrite ? dialog.ButtonP2 : dialog.ButtonP3);
        Press(dialog.Button1);
    });
    DoubleClickDay(18);
    ASSERT_TRUE(driver.Ran());
    // Asserted, not expected, because the next line indexes the first message.
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_TRUE(messages_.Shown()[0].withCancel);
    EXPECT_EQ(folder_.ReadLines("Plan.txt"), row.expected);
}

// RewriteOk keeps the lead of 1: selecting the entry loaded it and the rewrite stored it again.
// Both Cancel rows must leave the file's two lines as they were, even though Button1 then commits.
INSTANTIATE_TEST_SUITE_P(
    EntryDialog, EntryAnswerTest,
    ::testing::Values(
        AnswerRow{"RewriteOk", true, true, {PlanLine(2024, 6, 18, 0, "abc"), PlanLine(2024, 6, 18, 1, "xyz")}},
        AnswerRow{"RewriteCancel", true, false, {PlanLine(2024, 6, 18, 0, "abc"), PlanLine(2024, 6, 18, 1, "def")}},
        AnswerRow{"DeleteOk", false, true, {PlanLine(2024, 6, 18, 0, "abc")}},
        AnswerRow{"DeleteCancel", false, false, {PlanLine(2024, 6, 18, 0, "abc"), PlanLine(2024, 6, 18, 1, "def")}}),
    RowName{});

struct LeaveRow {
    const char* name;
    std::function<void(TFormInput&)> leave;
};

class EntryLeaveTest : public EntryWindowTest, public ::testing::WithParamInterface<LeaveRow> {};

TEST_P(EntryLeaveTest, AfterChangesStillSortsPurgesAndRewritesPlanTxt) {
    // Unsorted, with a line older than the 30 kept days, written with LF.
    const std::string old = PlanLine(2024, 5, 1, 0, "old");
    const std::string b = PlanLine(2024, 6, 20, 0, "b"), a = PlanLine(2024, 6, 18, 0, "a");
    WriteBytes(folder_.PathOf("Plan.txt"), b + "\n" + old + "\n" + a + "\n");
    Open();
    EntryDialogDriver driver([&](TFormInput& dialog) {
        Type(dialog.EditP1, QStringLiteral("never"));
        Press(dialog.ButtonP1);
        GetParam().leave(dialog);
    });
    DoubleClickDay(18);
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(ReadBytes(folder_.PathOf("Plan.txt")), CrLf({a, b}));
    EXPECT_EQ(Window().State().Plans().Items(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(Caption(), Utf8("2024年6月18日"));
}

INSTANTIATE_TEST_SUITE_P(EntryDialog, EntryLeaveTest,
                         ::testing::Values(LeaveRow{"CancelButton", [](TFormInput& d) { Press(d.Button2); }},
                                           LeaveRow{"CloseBox", [](TFormInput& d) { d.close(); }}),
                         RowName{});

}  // namespace
}  // namespace zv::test
