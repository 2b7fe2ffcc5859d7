// The schedule entry dialog on the main window's state: set-up, the buttons,
// the message boxes, the up-downs, keys that must do nothing, closing, and
// the layout when resized.
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "forms/EntryDialog.h"
#include "forms/UpDown.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/LineOrder.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/MessageBox.h"
#include "tests/gui/EntryDialogSupport.h"

namespace zv::test {
namespace {

using test::PrintTo;

// Saturday 18 February 2006 and its day number.
constexpr int kYear = 2006, kMonth = 2, kDay = 18;
// Day numbers count from 30 December 1899, and are kept as strings because the tests paste them
// into plan lines of the form day:lead days:text:. For instance, "38766:2:abc:" is a plan for 18
// February shown from two days before.
const std::string kD = "38766", kD1 = "38767", kD2 = "38768";

class EntryDialogTest : public DialogOnState<TFormInput> {
protected:
    void SetUp() override {
        DialogOnState::SetUp();
        main_.SelectDay(kYear, kMonth, kDay);
    }

    void SetPlans(const std::vector<std::string>& lines) {
        main_.state.Plans().Clear();
        for (const std::string& line : lines) main_.state.Plans().Add(line);
    }
    // The main window's plan list, once it has taken what the dialog
    // committed (and sorted it, as the state does on taking it in).
    std::vector<std::string> Plans() const {
        if (!dialog_ || !dialog_->Committed()) return main_.state.Plans().Items();
        std::vector<std::string> taken = dialog_->Committed()->Items();
        SortLines(taken);
        return taken;
    }

    // Builds the dialog without showing it, for tests that look at the state before the set-up. It
    // has no parent, so the unique_ptr is its sole owner.
    TFormInput& Create() {
        dialog_ = std::make_unique<TFormInput>(main_.state, nullptr);
        return *dialog_;
    }
    // Shown, and past its set-up.
    TFormInput& Open(const std::vector<std::string>& lines = {}) {
        // The plans go in before the dialog is shown, because the set-up that runs shortly
        // afterwards reads them.
        SetPlans(lines);
        Create().show();
        // EXPECT is used since ASSERT cannot return from a function that yields a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
        EXPECT_TRUE(WaitUntil([this] { return dialog_->Editor().IsOpen(); }));
        return *dialog_;
    }
    TFormInput& Dialog() { return *dialog_; }

    // Goes through the model, not the painted rows, so a list far longer than the view is read in
    // full.
    QStringList Items() const {
        QStringList items;
        const QAbstractItemModel* list = dialog_->ListBoxP1->model();
        for (int i = 0; i < list->rowCount(); ++i) items << list->index(i, 0).data().toString();
        return items;
    }
    // Key presses carrying the characters, as a keyboard or an input method
    // hands them over (QTest's own typing knows ASCII alone).
    void Type(const QString& text) {
        dialog_->EditP1->setFocus();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair goes out as one press with both units. For a text of one letter and
            // one such character, i is 0 for the letter and 1 for the pair, then skips past the
            // pair's second half to 3, which ends the loop.
            const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, length));
            QApplication::sendEvent(dialog_->EditP1, &press);
            i += length - 1;
        }
    }
    // With an empty text this just clears the edit, as the refusal of an empty plan needs.
    void ReplaceText(const QString& text) {
        dialog_->EditP1->clear();
        Type(text);
    }
    // As a user sets them: arrow buttons for the consecutive days, arrow keys
    // in the edit for the lead days.
    void SetDays(int consecutive, int lead) {
        // Works upwards only: a position already at or above the target is left alone, so a lower
        // value cannot be set this way. Targets must lie within the up-downs' range, at most 100,
        // or the loops would not end.
        while (dialog_->UpDownP2->Position() < consecutive)
            QTest::mouseClick(dialog_->UpDownP2->UpButton(), Qt::LeftButton);
        dialog_->EditP3->setFocus();
        while (dialog_->UpDownP3->Position() < lead) QTest::keyClick(dialog_->EditP3, Qt::Key_Up);
    }
    // Scrolled to, as a user would, and clicked.
    void Select(int row) {
        QListView* list = dialog_->ListBoxP1;
        const QModelIndex entry = list->model()->index(row, 0);
        // Without the scroll, the rectangle of a far row lies outside the viewport and the click
        // would miss it. The rectangle has to be taken after scrolling, since it is relative to
        // the view.
        list->scrollTo(entry);
        const QRect cell = list->visualRect(entry);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // From the starting values 1 and 0 this makes two clicks for the days and two key presses for
    // the lead, then adds. The result is three entries in the dialog's lists, not yet committed.
    void AddAbcForThreeDaysLeadTwo() {
        Type(QStringLiteral("abc"));
        SetDays(3, 2);
        Click(dialog_->ButtonP1);
    }

    MessageBoxScript messages_;
};

// The title without a date proves that the set-up has not run yet: the dated one comes from the
// timer, which fires after 100 ms and then stops.
TEST_F(EntryDialogTest, StartsAsDesignedAndTakesTheDateCaptionAfterItsSetUp) {
    TFormInput& dialog = Create();
    EXPECT_EQ(dialog.windowTitle(), Qs("予定入力"));
    EXPECT_EQ(dialog.size(), QSize(382, 347));
    EXPECT_TRUE(dialog.Timer1->isActive());
    EXPECT_EQ(dialog.Timer1->interval(), 100);
    EXPECT_EQ(dialog.EditP2->text(), Qs("1"));
    EXPECT_EQ(dialog.EditP3->text(), Qs("0"));
    EXPECT_TRUE(dialog.EditP2->isReadOnly());
    EXPECT_TRUE(dialog.EditP3->isReadOnly());
    EXPECT_EQ(dialog.font().family(), Qs("ＭＳ Ｐゴシック"));
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // The names are looked up as Qt object names, which other tests here rely on as well, to find
    // the focus control and to check the tab order.
    for (const char* name :
         {"Panel4", "Panel3", "Label3", "Label4", "Label5", "EditP1", "EditP2", "EditP3", "UpDownP2", "UpDownP3",
          "ButtonP1", "ButtonP2", "ButtonP3", "Button1", "Button2", "ListBoxP1", "Timer1"})
        EXPECT_NE(dialog.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;

    dialog.show();
    EXPECT_TRUE(WaitUntil([&] { return dialog.windowTitle() == Qs("2006年2月18日の予定入力"); }));
    EXPECT_FALSE(dialog.Timer1->isActive());
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(EntryDialogTest, ControlsSitAtTheirDesignPlaces) {
    TFormInput& dialog = Create();
    dialog.show();
    // The numbers fit together with a one pixel border: the list covers 1 to 240, the panel below
    // it starts at 240 and is 106 high, which ends at 346 in a dialog 347 high.
    EXPECT_EQ(dialog.Panel4->geometry(), QRect(0, 0, 382, 347));
    EXPECT_EQ(dialog.Panel3->geometry(), QRect(1, 240, 380, 106));
    EXPECT_EQ(dialog.ListBoxP1->geometry(), QRect(1, 1, 380, 239));
    EXPECT_EQ(dialog.EditP1->geometry(), QRect(8, 24, 230, 20));
    EXPECT_EQ(dialog.EditP2->geometry(), QRect(243, 24, 33, 20));
    EXPECT_EQ(dialog.UpDownP2->geometry(), QRect(276, 24, 15, 20));
    EXPECT_EQ(dialog.EditP3->geometry(), QRect(307, 24, 33, 20));
    EXPECT_EQ(dialog.UpDownP3->geometry(), QRect(340, 24, 15, 20));
    EXPECT_EQ(dialog.ButtonP1->geometry(), QRect(7, 48, 75, 25));
    EXPECT_EQ(dialog.ButtonP2->geometry(), QRect(87, 48, 75, 25));
    EXPECT_EQ(dialog.ButtonP3->geometry(), QRect(300, 48, 75, 25));
    EXPECT_EQ(dialog.Button2->geometry(), QRect(300, 75, 75, 25));
    EXPECT_EQ(dialog.Button1->geometry(), QRect(7, 75, 75, 25));
    EXPECT_EQ(dialog.Label5->geometry(), QRect(299, 8, 76, 17));

    // The tab order of the design: the entry controls, the buttons, the list.
    QStringList order;
    // Starts at EditP1 and collects nine stops. Qt's focus chain also holds widgets that take no
    // focus, such as labels and panels, so the inner loop steps over these and over hidden ones.
    QWidget* at = dialog.EditP1;
    for (int i = 0; i < 9; ++i) {
        order << at->objectName();
        at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus || !at->isVisibleTo(&dialog)) at = at->nextInFocusChain();
    }
    EXPECT_EQ(order, QStringList({"EditP1", "EditP2", "EditP3", "ButtonP1", "ButtonP2", "ButtonP3", "Button2",
                                  "Button1", "ListBoxP1"}));
}

// The dialog grows by 100 in both directions. The list takes up both, from 380 by 239 to 480 by
// 339, EditP1 grows from 230 to 330 wide, and right-anchored controls move by 100, as EditP2 does
// from 243 to 343.
TEST_F(EntryDialogTest, ResizingStretchesTheListAndTextAndMovesTheRightHandControls) {
    TFormInput& dialog = Create();
    dialog.show();
    dialog.resize(482, 447);
    EXPECT_EQ(dialog.Panel4->geometry(), QRect(0, 0, 482, 447));
    EXPECT_EQ(dialog.Panel3->geometry(), QRect(1, 340, 480, 106));
    EXPECT_EQ(dialog.ListBoxP1->geometry(), QRect(1, 1, 480, 339));
    EXPECT_EQ(dialog.EditP1->geometry(), QRect(8, 24, 330, 20));
    EXPECT_EQ(dialog.EditP2->geometry(), QRect(343, 24, 33, 20));
    EXPECT_EQ(dialog.UpDownP3->geometry(), QRect(440, 24, 15, 20));
    EXPECT_EQ(dialog.ButtonP3->geometry(), QRect(400, 48, 75, 25));
    EXPECT_EQ(dialog.Button2->geometry(), QRect(400, 75, 75, 25));
    EXPECT_EQ(dialog.Label4->geometry(), QRect(343, 8, 60, 17));
    // Left-anchored controls stay.
    EXPECT_EQ(dialog.ButtonP2->geometry(), QRect(87, 48, 75, 25));
    EXPECT_EQ(dialog.Button1->geometry(), QRect(7, 75, 75, 25));
}

TEST_F(EntryDialogTest, AddingForThreeDaysWithLeadDaysThenCommittingHandsBackSortedLines) {
    const std::string later = "38800:0:later:", earlier = "38700:5:earlier:";
    // The two existing lines are handed in out of order, so the commit has something to sort.
    TFormInput& dialog = Open({later, earlier});
    AddAbcForThreeDaysLeadTwo();

    // The first day shows its lead of 2, the others how many days after the selected day they
    // fall. These notes are display text and do not reach the stored lines.
    EXPECT_EQ(Items(), QStringList({Qs("abc 2日前から表示"), Qs("abc 1日後の予定"), Qs("abc 2日後の予定")}));
    // A successful add resets the entry controls to an empty text, 1 day and 0 lead days.
    EXPECT_EQ(dialog.EditP1->text(), QString());
    EXPECT_EQ(dialog.EditP2->text(), Qs("1"));
    EXPECT_EQ(dialog.EditP3->text(), Qs("0"));
    EXPECT_EQ(Plans(), (std::vector<std::string>{later, earlier}));  // nothing handed back yet

    Click(dialog.Button1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Editor().IsOpen());
    // Of the three new lines only the selected day's carries the lead of 2. They land between
    // 38700 and 38800, the days of the lines that were there before.
    EXPECT_EQ(Plans(), (std::vector<std::string>{earlier, kD + ":2:abc:", kD1 + ":0:abc:", kD2 + ":0:abc:", later}));
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(EntryDialogTest, ReopeningTheDayListsItsLineByTextAlone) {
    // The second plan of the day stands behind two lines of other days, so the list must pick by
    // day number and not stop at the first foreign line.
    Open({kD + ":2:abc:", kD1 + ":0:abc:", kD2 + ":0:abc:", kD + ":0:" + Sjis("会議") + ":"});
    EXPECT_EQ(Items(), QStringList({Qs("abc"), Qs("会議")}));

    Select(0);
    EXPECT_EQ(Dialog().EditP1->text(), Qs("abc"));
    // The consecutive days read 1 because a stored line says nothing of the run it was added with;
    // the lead of 2 comes from the line's second field.
    EXPECT_EQ(Dialog().EditP2->text(), Qs("1"));
    EXPECT_EQ(Dialog().EditP3->text(), Qs("2"));
}

// Rows of the design's 12 pixels cut the descenders of g, j, p, q and y in
// the installed Japanese fonts: a row is as high as the font's lines.
TEST_F(EntryDialogTest, DayListRowsHoldTheFontsWholeLine) {
    Open({kD + ":0:gjpqy:", kD + ":0:" + Sjis("予定") + ":"});
    QListView* list = Dialog().ListBoxP1;
    const QFontMetrics metrics(list->font());
    // Both lower bounds count: the row may not fall under the design's 12 pixels, nor under the
    // height of the font in use.
    EXPECT_GE(list->sizeHintForRow(0), 12);
    EXPECT_GE(list->sizeHintForRow(0), metrics.height());
    EXPECT_GE(list->visualRect(list->model()->index(0, 0)).height(), metrics.height());

    // The height rule is tried directly with two fonts, one on each side of the limit: at 6 pixels
    // the minimum of 12 decides, at 20 pixels the font's own height.
    QFont tiny = list->font();
    tiny.setPixelSize(6);
    EXPECT_EQ(DayListRowHeight(QFontMetrics(tiny)), 12) << "never below the design";
    QFont large = list->font();
    large.setPixelSize(20);
    EXPECT_EQ(DayListRowHeight(QFontMetrics(large)), QFontMetrics(large).height());
}

TEST_F(EntryDialogTest, JapaneseTextIsStoredAsCodePage932AndForeignCharactersAreRefused) {
    TFormInput& dialog = Open();
    // Hangul has no place in code page 932: the edit refuses it.
    Type(Qs("会議한x"));
    EXPECT_EQ(dialog.EditP1->text(), Qs("会議x"));
    Click(dialog.ButtonP1);
    Click(dialog.Button1);
    // Sjis gives the code page 932 bytes, which is the form plan lines have in memory.
    EXPECT_EQ(Plans(), (std::vector<std::string>{kD + ":0:" + Sjis("会議x") + ":"}));
}

TEST_F(EntryDialogTest, AStoredTextThatDoesNotDecodeGoesBackAsItsOwnBytes) {
    // 0x85 0x40 is a lead byte with a trail byte that code page 932 leaves
    // unassigned.
    const std::string line = kD + ":0:a\x85\x40z:";
    TFormInput& dialog = Open({line});
    // Selecting brings the undecodable bytes into the edit in some shown form; the rewrite then
    // has to turn that same form back into 0x85 0x40.
    Select(0);
    Click(dialog.ButtonP2);  // rewrite with the text as shown
    Click(dialog.Button1);
    EXPECT_EQ(Plans(), (std::vector<std::string>{line}));
}

// ---- pastes ----
// Through the clipboard and the edit's own paste key, between two typed
// characters, then typed on: the cursor ends after what was pasted.
struct PasteRow {
    const char* name;
    std::string clipboard;  // UTF-8; may hold NUL
    const char* shown;      // the edit's text afterwards
};

// Adds the row parameter to the dialog fixture, so the parameterised tests use the same helpers as
// the plain ones.
class PasteTest : public EntryDialogTest, public ::testing::WithParamInterface<PasteRow> {};

TEST_P(PasteTest, LineBreaksAndTabsBecomeSpacesOtherControlsAreRefused) {
    const PasteRow& row = GetParam();
    TFormInput& dialog = Open();
    // The cursor is put between the two brackets, then the "!" is typed after the paste. A paste
    // of "a\tb" gives "<a b!>", with the "!" showing where the cursor ended; a refused paste gives
    // "<!>".
    Type(QStringLiteral("<>"));
    QTest::keyClick(dialog.EditP1, Qt::Key_Left);
    // The size is passed along so that a NUL inside the row's text reaches the clipboard instead
    // of ending it.
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(row.clipboard.data(), static_cast<qsizetype>(row.clipboard.size())));
    QTest::keySequence(dialog.EditP1, QKeySequence::Paste);
    Type(QStringLiteral("!"));
    EXPECT_EQ(dialog.EditP1->text(), Qs(row.shown));

    // The shown text is committed too, which proves that what the edit displays after a paste is
    // what gets stored.
    Click(dialog.ButtonP1);
    Click(dialog.Button1);
    EXPECT_EQ(Plans(), (std::vector<std::string>{kD + ":0:" + Sjis(row.shown) + ":"}));
    EXPECT_TRUE(messages_.Shown().empty());
}

// A CR LF pair becomes one space, not two, and a line break at the end leaves a space as well.
// Refusal concerns the paste as a whole: for "a" with an escape character, even the "a" is left
// out.
INSTANTIATE_TEST_SUITE_P(EntryDialog, PasteTest,
                         ::testing::Values(PasteRow{"LineFeed", "multi\nline", "<multi line!>"},
                                           PasteRow{"CrLfIsOneBreak", "multi\r\nline", "<multi line!>"},
                                           PasteRow{"LoneCr", "multi\rline", "<multi line!>"},
                                           PasteRow{"LinesOfJapanese", "会議\r\n資料\r\n", "<会議 資料 !>"},
                                           PasteRow{"Tab", "a\tb", "<a b!>"},
                                           PasteRow{"NulIsRefused", std::string("copied\0text", 11), "<!>"},
                                           PasteRow{"EscapeIsRefused", "a\x1B", "<!>"},
                                           PasteRow{"DeleteIsRefused", "a\x7F", "<!>"},
                                           PasteRow{"HangulIsRefused", "会議한", "<!>"}),
                         RowName{});

// The literals are split after \x01 because a hex escape takes in all hex digits that follow, and
// the c would become part of it.
TEST_F(EntryDialogTest, AStoredTextKeepsItsOwnControlCharactersButTakesNoNewOnes) {
    // A hand-edited Plan.txt: a tab and a U+0001 in the text.
    const std::string line = kD +
                             ":0:a\tb\x01"
                             "c:";
    TFormInput& dialog = Open({line});
    Select(0);
    EXPECT_EQ(dialog.EditP1->text(), Qs("a\tb\x01"
                                        "c"));
    // The rewrite leaves the text in the edit, so the x that follows is typed at its end.
    Click(dialog.ButtonP2);  // rewritten as shown: the very bytes
    Type(QStringLiteral("x"));
    // The pasted U+0001 is refused although the text already holds one, and the pasted tab becomes
    // a space. The text therefore ends in "cx " while the old tab and U+0001 stay in place.
    QGuiApplication::clipboard()->setText(QStringLiteral("\x01"));
    QTest::keySequence(dialog.EditP1, QKeySequence::Paste);
    QGuiApplication::clipboard()->setText(QStringLiteral("\t"));
    QTest::keySequence(dialog.EditP1, QKeySequence::Paste);
    EXPECT_EQ(dialog.EditP1->text(), Qs("a\tb\x01"
                                        "cx "));
    // Adding makes a second entry from the changed text. The first keeps its bytes, so both lines
    // are handed back.
    Click(dialog.ButtonP1);
    Click(dialog.Button1);
    EXPECT_EQ(Plans(), (std::vector<std::string>{line, kD + ":0:a\tb\x01"
                                                            "cx :"}));
}

TEST_F(EntryDialogTest, ADayOfThousandsOfPlansListsEveryOneInItsOrder) {
    // The day's plans between other days' lines and a blank line.
    constexpr int kPlans = 3000;
    // The list starts with one blank line, then the loop adds two lines per round, which makes
    // 6001 in all.
    std::vector<std::string> lines{""};
    QStringList expected;
    for (int i = 0; i < kPlans; ++i) {
        lines.push_back(kD1 + ":0:other " + std::to_string(i) + ":");
        lines.push_back(kD + ":0:plan " + std::to_string(i) + ":");
        expected << QStringLiteral("plan %1").arg(i);
    }
    TFormInput& dialog = Open(lines);
    // The order must be that of the plan lines, so "plan 2" comes before "plan 10" even where a
    // comparison of the texts would say otherwise.
    EXPECT_EQ(Items(), expected);

    // The last row is far out of view, so this also depends on the scrolling in Select.
    Select(kPlans - 1);
    EXPECT_EQ(dialog.EditP1->text(), QStringLiteral("plan %1").arg(kPlans - 1));
    Click(dialog.ButtonP3);  // deleted, confirmed
    expected.removeLast();
    EXPECT_EQ(Items(), expected);
    Click(dialog.Button1);

    std::vector<std::string> kept = lines;
    // The loop pushes the selected day's line last in each round, so the final element is "plan
    // 2999", the one just deleted.
    kept.erase(kept.end() - 1);
    // The expected lines are sorted by the project's own function, so the order rule is not
    // spelled out here a second time. The blank line and the other day's 3000 lines are part of
    // the result.
    SortLines(kept);
    EXPECT_EQ(Plans(), kept);
    EXPECT_TRUE(boxes_.Shown().empty());
}

// ---- rewrite and delete, confirmed and not ----
struct ChangeRow {
    const char* name;
    bool rewrite;  // else delete
    bool ok;
    std::vector<std::string> expectedPlans;
    const char* question;
    const char* caption;
};

class ChangeTest : public EntryDialogTest, public ::testing::WithParamInterface<ChangeRow> {};

// The order of steps matters: the entry is selected first, which loads its text and lead, then the
// text is replaced, and the answer is queued before the click that raises the question.
TEST_P(ChangeTest, AsksThenChangesOnlyOnOk) {
    const ChangeRow& row = GetParam();
    TFormInput& dialog = Open({kD + ":0:abc:", kD + ":3:def:"});
    Select(1);
    EXPECT_EQ(dialog.EditP3->text(), Qs("3"));
    ReplaceText(QStringLiteral("xyz"));
    messages_.AnswerNext(row.ok);
    Click(row.rewrite ? dialog.ButtonP2 : dialog.ButtonP3);

    ASSERT_EQ(messages_.Shown().size(), 1u);
    // The question names the stored text "def", not the "xyz" now in the edit, so the user sees
    // which entry is about to change.
    EXPECT_EQ(messages_.Shown()[0].text, row.question);
    EXPECT_EQ(messages_.Shown()[0].caption, row.caption);
    EXPECT_TRUE(messages_.Shown()[0].withCancel);
    // The commit comes after a cancelled question as well, to show that the cancel left the
    // dialog's own lists untouched and not just the state.
    Click(dialog.Button1);
    EXPECT_EQ(Plans(), row.expectedPlans);
}

// RewriteOk expects the lead of 3 to stay: it was loaded on selection, not changed, and stored
// again with the new text.
INSTANTIATE_TEST_SUITE_P(
    EntryDialog, ChangeTest,
    ::testing::Values(
        ChangeRow{
            "RewriteOk", true, true, {kD + ":0:abc:", kD + ":3:xyz:"}, "予定＜def＞を書き換えます", "書き換え確認"},
        ChangeRow{"RewriteCancel",
                  true,
                  false,
                  {kD + ":0:abc:", kD + ":3:def:"},
                  "予定＜def＞を書き換えます",
                  "書き換え確認"},
        ChangeRow{"DeleteOk", false, true, {kD + ":0:abc:"}, "予定＜def＞を削除します", "削除確認"},
        ChangeRow{
            "DeleteCancel", false, false, {kD + ":0:abc:", kD + ":3:def:"}, "予定＜def＞を削除します", "削除確認"}),
    RowName{});

TEST_F(EntryDialogTest, RewrittenEntryShowsItsLeadDaysAndStaysSelected) {
    TFormInput& dialog = Open({kD + ":0:abc:"});
    Select(0);
    ReplaceText(QStringLiteral("new"));
    // The days are already at 1, so this makes no click there and presses the up key four times
    // for the lead.
    SetDays(1, 4);
    // No answer is queued here, and the rewrite still goes through: the message script takes OK
    // when it was told nothing.
    Click(dialog.ButtonP2);
    EXPECT_EQ(Items(), QStringList({Qs("new 4日前から表示")}));
    EXPECT_EQ(dialog.ListBoxP1->currentIndex().row(), 0);
    EXPECT_EQ(dialog.EditP1->text(), Qs("new"));  // the entry controls are not reset
}

TEST_F(EntryDialogTest, AfterADeleteNothingIsSelected) {
    TFormInput& dialog = Open({kD + ":0:a:", kD + ":0:b:", kD + ":0:c:"});
    Select(1);
    // With "b" gone, "c" moves up to row 1. A selection kept by row number would now point at "c".
    Click(dialog.ButtonP3);
    EXPECT_EQ(Items(), QStringList({Qs("a"), Qs("c")}));
    // A second delete must not take a neighbour the user never chose.
    messages_.Clear();
    Click(dialog.ButtonP3);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text, "予定が選択されていません");
    EXPECT_EQ(Items(), QStringList({Qs("a"), Qs("c")}));
}

// ---- refusals ----
struct RefusalRow {
    const char* name;
    const char* text;  // typed into EditP1
    bool select;       // select the day's first entry first
    int button;        // 1 add, 2 rewrite, 3 delete
    const char* message;
    const char* caption;
};

class RefusalTest : public EntryDialogTest, public ::testing::WithParamInterface<RefusalRow> {};

// Each refused action is followed by a commit, so a change that slipped into the dialog's lists
// without showing would still turn up in the plans.
TEST_P(RefusalTest, ShowsItsMessageWithOkAloneAndChangesNothing) {
    const RefusalRow& row = GetParam();
    TFormInput& dialog = Open({kD + ":0:abc:"});
    if (row.select) Select(0);
    // Replaces the text after the selection, because selecting an entry loads its own text into
    // the edit.
    ReplaceText(Qs(row.text));
    // The null at index 0 lets the row's numbers 1 to 3 serve as indices directly; a row must not
    // use 0.
    QPushButton* buttons[] = {nullptr, dialog.ButtonP1, dialog.ButtonP2, dialog.ButtonP3};
    Click(buttons[row.button]);

    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text, row.message);
    EXPECT_EQ(messages_.Shown()[0].caption, row.caption);
    // A refusal leaves nothing to decide, so its box has no cancel button, unlike the questions
    // before a rewrite or a delete.
    EXPECT_FALSE(messages_.Shown()[0].withCancel);
    EXPECT_EQ(Items(), QStringList({Qs("abc")}));
    Click(dialog.Button1);
    EXPECT_EQ(Plans(), (std::vector<std::string>{kD + ":0:abc:"}));
}

// The colon is refused because it separates the fields of a plan line: a text "a:b" would be split
// in two when read back. The last two rows type a valid text, so the missing selection is the sole
// reason for the refusal.
INSTANTIATE_TEST_SUITE_P(
    EntryDialog, RefusalTest,
    ::testing::Values(RefusalRow{"AddWithColon", "a:b", false, 1, ": は使用できません", "文字列エラー"},
                      RefusalRow{"AddEmpty", "", false, 1, "予定が入力されていません", "追加エラー"},
                      RefusalRow{"RewriteWithColon", "a:b", true, 2, ": は使用できません", "文字列エラー"},
                      RefusalRow{"RewriteNothingSelected", "x", false, 2, "予定が選択されていません", "書き換え確認"},
                      RefusalRow{"DeleteNothingSelected", "x", false, 3, "予定が選択されていません", "削除確認"}),
    RowName{});

// ---- the up-downs ----
struct UpDownRow {
    const char* name;
    bool leadDays;  // else consecutive days
    bool up;
    bool keys;  // arrow keys in the edit, else the arrow buttons
    const char* end;
};

class UpDownTest : public EntryDialogTest, public ::testing::WithParamInterface<UpDownRow> {};

TEST_P(UpDownTest, StopsAtItsEnd) {
    const UpDownRow& row = GetParam();
    TFormInput& dialog = Open();
    TUpDown* upDown = row.leadDays ? dialog.UpDownP3 : dialog.UpDownP2;
    QLineEdit* edit = row.leadDays ? dialog.EditP3 : dialog.EditP2;
    edit->setFocus();
    // Start from the far end so that the way there crosses the whole range.
    upDown->SetPosition(row.up ? upDown->Minimum() : upDown->Maximum());
    // 120 steps are more than the whole range needs, which is 99 for 1 to 100 and 100 for 0 to
    // 100. The surplus steps show that the value stays at the end and does not wrap round.
    for (int i = 0; i < 120; ++i) {
        if (row.keys)
            QTest::keyClick(edit, row.up ? Qt::Key_Up : Qt::Key_Down);
        else
            QTest::mouseClick(row.up ? upDown->UpButton() : upDown->DownButton(), Qt::LeftButton);
    }
    EXPECT_EQ(edit->text(), Qs(row.end));
    // The edit is read-only and its number is set by the up-down, so the two must agree after keys
    // as well as after clicks.
    EXPECT_EQ(upDown->Position(), edit->text().toInt());
}

// The lower ends differ: a plan covers at least 1 day, while 0 lead days is a normal value. Both
// stop at 100.
INSTANTIATE_TEST_SUITE_P(EntryDialog, UpDownTest,
                         ::testing::Values(UpDownRow{"ConsecutiveUpButton", false, true, false, "100"},
                                           UpDownRow{"ConsecutiveDownKey", false, false, true, "1"},
                                           UpDownRow{"ConsecutiveUpKey", false, true, true, "100"},
                                           UpDownRow{"LeadUpKey", true, true, true, "100"},
                                           UpDownRow{"LeadDownButton", true, false, false, "0"}),
                         RowName{});

// ---- keys and closing ----
class KeyTest : public EntryDialogTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(KeyTest, NeitherCommitsNorCancels) {
    TFormInput& dialog = Open({kD + ":0:abc:"});
    Type(QStringLiteral("typed"));
    ASSERT_TRUE(PressKeyOn(dialog, GetParam()));

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Editor().IsOpen());
    EXPECT_EQ(Items(), QStringList({Qs("abc")}));  // no button was pressed
    EXPECT_EQ(dialog.EditP1->text(), Qs("typed"));
    EXPECT_EQ(Plans(), (std::vector<std::string>{kD + ":0:abc:"}));
}

// The button rows put the focus on the very button whose action the key might set off, Enter on
// add and commit, Escape on cancel.
INSTANTIATE_TEST_SUITE_P(EntryDialog, KeyTest,
                         ::testing::Values(KeyRow{"EnterInText", Qt::Key_Return, "EditP1"},
                                           KeyRow{"KeypadEnterInText", Qt::Key_Enter, "EditP1"},
                                           KeyRow{"EscapeInText", Qt::Key_Escape, "EditP1"},
                                           KeyRow{"EnterOnAddButton", Qt::Key_Return, "ButtonP1"},
                                           KeyRow{"EscapeOnCancelButton", Qt::Key_Escape, "Button2"},
                                           KeyRow{"EnterOnCommitButton", Qt::Key_Return, "Button1"},
                                           KeyRow{"EscapeInList", Qt::Key_Escape, "ListBoxP1"}),
                         RowName{});

struct CloseRow {
    const char* name;
    bool closeBox;  // else the cancel button
};

class CloseTest : public EntryDialogTest, public ::testing::WithParamInterface<CloseRow> {};

// Three entries are added first, so there is something to lose. Both ways out must close the
// editor and leave the state's single line as it was.
TEST_P(CloseTest, HandsNothingBackAndReleasesTheLists) {
    TFormInput& dialog = Open({kD + ":0:abc:"});
    AddAbcForThreeDaysLeadTwo();
    if (GetParam().closeBox)
        dialog.close();
    else
        Click(dialog.Button2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Editor().IsOpen());
    EXPECT_EQ(Plans(), (std::vector<std::string>{kD + ":0:abc:"}));
}

INSTANTIATE_TEST_SUITE_P(EntryDialog, CloseTest,
                         ::testing::Values(CloseRow{"CloseBox", true}, CloseRow{"CancelButton", false}), RowName{});

TEST_F(EntryDialogTest, ModalLoopEndsWhicheverWayTheDialogCloses) {
    SetPlans({kD + ":0:abc:"});
    TFormInput& dialog = Create();
    // Queued before exec, which does not return until the dialog closes; the callback then runs
    // inside the modal loop. Its own wait keeps the events going, so the set-up timer can fire
    // meanwhile.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(WaitUntil([&] { return dialog.Editor().IsOpen(); }));
        Click(dialog.Button2);
    });
    dialog.exec();
    EXPECT_FALSE(dialog.Editor().IsOpen());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(EntryDialogTest, CommandsBeforeTheSetUpDoNothing) {
    SetPlans({kD + ":0:abc:"});
    TFormInput& dialog = Create();
    dialog.show();
    // Guards the premise of the test: if the set-up had already run, the clicks below would be
    // ordinary commands.
    ASSERT_TRUE(dialog.Timer1->isActive());
    // The text is set directly, and it must survive both the ignored clicks and the set-up, since
    // it is added further down.
    dialog.EditP1->setText(QStringLiteral("early"));
    Click(dialog.ButtonP1);
    Click(dialog.Button1);
    // An early commit must neither close the dialog nor hand back its still unfilled lists, which
    // would lose the plans in the state.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Plans(), (std::vector<std::string>{kD + ":0:abc:"}));

    EXPECT_TRUE(WaitUntil([&] { return dialog.Editor().IsOpen(); }));
    EXPECT_EQ(Items(), QStringList({Qs("abc")}));
    // The same two clicks now work: the add takes the text left from before, and the commit hands
    // back both lines.
    Click(dialog.ButtonP1);
    Click(dialog.Button1);
    EXPECT_EQ(Plans(), (std::vector<std::string>{kD + ":0:abc:", kD + ":0:early:"}));
}

TEST_F(EntryDialogTest, ABadPlanLineIsShownOnceAndTheDialogStaysUsable) {
    // The bad line stands between two good ones of the same day. Filling the list stops there, so
    // "abc" is listed and "after" is not.
    TFormInput& dialog = Open({kD + ":0:abc:", "x:0:bad:", kD + ":0:after:"});
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "'x' は整数ではありません.");
    EXPECT_FALSE(dialog.Timer1->isActive());
    EXPECT_EQ(dialog.windowTitle(), Qs("2006年2月18日の予定入力"));
    EXPECT_EQ(Items(), QStringList({Qs("abc")}));
    // Waits for more than two timer intervals of 100 ms, long enough for a timer left running to
    // show the message again.
    QTest::qWait(250);
    EXPECT_EQ(boxes_.Shown().size(), 1u);  // the set-up does not run again

    // A commit still hands back every line.
    Click(dialog.Button1);
    // The count covers the bad line and the one after it, though neither was listed: lines that
    // could not be shown are not dropped.
    EXPECT_EQ(Plans().size(), 3u);
}

}  // namespace
}  // namespace zv::test
