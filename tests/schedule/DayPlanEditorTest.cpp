#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/texts/Errors.h"
#include "schedule/DayPlanEditor.h"
#include "tests/schedule/FakeDayPlanView.h"
#include "tests/schedule/Utf8Texts.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RowName.h"
#include "tests/support/StringListOf.h"

namespace zv::test {
namespace {

using test::PrintTo;


using Texts = std::vector<std::string>;
using Message = std::pair<std::string, std::string>;

// The edited day in all the fixture's tests; the plan lines below spell it out as 38766, and 38765
// and 38767 are the days before and after.
constexpr TDateTime D = 38766;  // 18 February 2006

class DayPlanEditorTest : public ::testing::Test {
protected:
    TDateTime selectedDate = D;
    std::uint16_t selectedYear = 2006, selectedMonth = 2, selectedDay = 18;
    StringList planList;
    FakeDayPlanView view;
    DayPlanEditor editor{view, DayPlanHost{selectedDate, selectedYear, selectedMonth, selectedDay, planList}};

    void Open(const Texts& plans) {
        planList = ListOf(plans);
        editor.OpenDayPlans();
    }
    void Enter(const std::string& utf8Text, int days, int lead) {
        view.planText = Sjis(utf8Text);
        view.consecutiveDays = days;
        view.leadDays = lead;
    }
    // The commit, and the main window taking the list it hands back.
    void Commit() {
        editor.CommitDayPlans();
        if (editor.Committed) planList = *editor.Committed;
    }
    Texts DayPlans() const { return U(editor.DayPlans->Items()); }
    Texts OtherPlans() const { return U(editor.OtherPlans->Items()); }
    Texts Items() const { return U(editor.DayItems); }

    // The day list and DayPlans stand for each other entry by entry, and an
    // open dialog shows exactly the editor's day list.
    void TearDown() override {
        // A closed editor is left out, since its dialog's list may still hold the last entries
        // while the editor has already let go of its own.
        if (editor.IsOpen()) {
            EXPECT_EQ(view.items, editor.DayItems);
        }
        // Without a DayPlans list the count is taken as 0, so DayItems has to be empty too, both
        // before set-up and after the close.
        const int dayPlans = editor.DayPlans ? editor.DayPlans->Count() : 0;
        EXPECT_EQ(static_cast<int>(editor.DayItems.size()), dayPlans);
    }
};

// ---- Set-up ----

TEST_F(DayPlanEditorTest, SetUpSplitsOffTheDayInPlanOrder) {
    // The two lines of day 38766 stand apart and their lead days are not in order, which shows
    // that set-up keeps the order of the plan list and does not sort. The blank line belongs to no
    // day and goes to the others without stopping the split.
    Open({"38765:0:x:", "38766:5:a:", "", "38767:0:y:", "38766:0:b:"});
    EXPECT_FALSE(view.timerEnabled);
    EXPECT_EQ(U(view.caption), "2006年2月18日の予定入力");
    EXPECT_EQ(editor.InputDate, D);
    EXPECT_EQ(editor.InputYear, 2006);
    EXPECT_EQ(editor.InputMonth, 2);
    EXPECT_EQ(editor.InputDay, 18);
    EXPECT_EQ(DayPlans(), (Texts{"38766:5:a:", "38766:0:b:"}));
    EXPECT_EQ(Items(), (Texts{"a", "b"}));  // found lines show their text alone
    EXPECT_EQ(OtherPlans(), (Texts{"38765:0:x:", "", "38767:0:y:"}));
    // Set-up copies the lines out: the host's list still has all five, so leaving the dialog
    // without a commit loses nothing.
    EXPECT_EQ(planList.Count(), 5);
}

TEST_F(DayPlanEditorTest, DayWithoutPlansOpensEmptyAndCommitHandsBackSameLinesSorted) {
    Open({"38767:0:b:", "38765:0:a:"});
    EXPECT_TRUE(editor.DayItems.empty());
    Commit();
    EXPECT_EQ(U(planList.Items()), (Texts{"38765:0:a:", "38767:0:b:"}));
    EXPECT_EQ(view.closed, 1);
}

TEST_F(DayPlanEditorTest, BadLineStopsSetUpButCommitStillHandsBackEveryLine) {
    planList = ListOf({"38766:0:a:", "zz:0:b:", "38766:0:c:"});
    EXPECT_EQ(MessageOf<ConversionError>([&] { editor.OpenDayPlans(); }), "'zz' は整数ではありません");
    EXPECT_FALSE(view.timerEnabled);
    EXPECT_EQ(DayPlans(), Texts{"38766:0:a:"});
    EXPECT_EQ(OtherPlans(), (Texts{"zz:0:b:", "38766:0:c:"}));
    Commit();
    EXPECT_EQ(planList.Count(), 3);
}

// A repeated set-up must not read the host's list again, or it would throw away what has been
// edited since the first. The list is replaced in between so that a second reading would show as
// "other".
TEST_F(DayPlanEditorTest, SecondSetUpChangesNothing) {
    Open({"38766:0:a:"});
    planList = ListOf({"38766:0:other:"});
    editor.OpenDayPlans();
    EXPECT_EQ(DayPlans(), Texts{"38766:0:a:"});
    EXPECT_EQ(Items(), Texts{"a"});
}

// ---- Adding ----

TEST_F(DayPlanEditorTest, AddWithConsecutiveAndLeadDays) {
    // Three consecutive days from 38766 give lines for 38766, 38767 and 38768. The two lead days
    // go to the first line alone, the others get 0. All three lines join DayPlans, although two of
    // them are for later days, and the suffix in the shown entry tells them apart.
    Open({});
    Enter("abc", 3, 2);
    editor.AddDayPlan();
    EXPECT_EQ(DayPlans(), (Texts{"38766:2:abc:", "38767:0:abc:", "38768:0:abc:"}));
    EXPECT_EQ(Items(), (Texts{"abc 2日前から表示", "abc 1日後の予定", "abc 2日後の予定"}));
    // A successful add puts the controls back to their starting values: no text, one day, no lead
    // days. Refused adds leave them as typed.
    EXPECT_EQ(view.planText, "");
    EXPECT_EQ(view.consecutiveDays, 1);
    EXPECT_EQ(view.leadDays, 0);
    EXPECT_TRUE(view.messages.empty());
}

// With one day and no lead days there is nothing to say in a suffix. The new entry goes to the
// end, so the index of the selected one stays valid.
TEST_F(DayPlanEditorTest, AddWithoutLeadDaysShowsTextAlone) {
    Open({"38766:0:a:"});
    view.selected = 0;
    Enter("会議", 1, 0);
    editor.AddDayPlan();
    EXPECT_EQ(DayPlans(), (Texts{"38766:0:a:", "38766:0:会議:"}));
    EXPECT_EQ(Items(), (Texts{"a", "会議"}));
    EXPECT_EQ(view.selected, 0);  // the selection is left as it was
}

TEST_F(DayPlanEditorTest, CommitThenReopenListsOnlyTheDaysOwnLineWithoutSuffix) {
    Open({"38700:0:old:"});
    Enter("abc", 3, 2);
    editor.AddDayPlan();
    Commit();
    EXPECT_EQ(U(planList.Items()), (Texts{"38700:0:old:", "38766:2:abc:", "38767:0:abc:", "38768:0:abc:"}));
    editor.CloseDayPlans();

    FakeDayPlanView again;
    DayPlanEditor reopened{again, DayPlanHost{selectedDate, selectedYear, selectedMonth, selectedDay, planList}};
    reopened.OpenDayPlans();
    EXPECT_EQ(U(reopened.DayItems), Texts{"abc"});
    EXPECT_EQ(U(reopened.DayPlans->Items()), Texts{"38766:2:abc:"});
}

// ---- Refusals that change nothing ----

struct RefusalRow {
    // One row for each refused command. The operation is a pointer to a member function, so that a
    // single test body can run add, rewrite and delete.
    const char* name;
    void (DayPlanEditor::*operation)();
    std::string text;  // UTF-8
    int selected;
    Message message;
};

// Takes the parameter through WithParamInterface and not TestWithParam, which would bring in a
// second ::testing::Test base beside the fixture's.
class DayPlanRefusalTest : public DayPlanEditorTest, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(DayPlanRefusalTest, ShowsMessageAndLeavesListsAndControls) {
    const RefusalRow& row = GetParam();
    Open({"38766:3:a:"});
    // 4 and 7 differ from the values 1 and 0 that a successful add leaves behind, so a refusal
    // that reset the controls would be noticed.
    Enter(row.text, 4, 7);
    view.selected = row.selected;
    (editor.*row.operation)();
    EXPECT_EQ(view.messages, std::vector<Message>{row.message});
    // The refusal has to come before the confirmation: the user is not asked about a change that
    // cannot be made.
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(DayPlans(), Texts{"38766:3:a:"});
    EXPECT_EQ(Items(), Texts{"a"});
    EXPECT_EQ(U(view.planText), row.text);
    EXPECT_EQ(view.consecutiveDays, 4);
    EXPECT_EQ(view.leadDays, 7);
}

// A colon separates the fields of a plan line, so text containing one would be cut short when read
// back. The rewrite row with "a:b" and nothing selected fixes the order of the checks: the
// selection is tested first, and only its message appears.
INSTANTIATE_TEST_SUITE_P(
    Rows, DayPlanRefusalTest,
    ::testing::Values(
        RefusalRow{"AddColon", &DayPlanEditor::AddDayPlan, "a:b", -1, {": は使用できません", "文字列エラー"}},
        RefusalRow{
            "AddJapaneseWithColon", &DayPlanEditor::AddDayPlan, "会議:", 0, {": は使用できません", "文字列エラー"}},
        RefusalRow{"AddEmpty", &DayPlanEditor::AddDayPlan, "", -1, {"予定が入力されていません", "追加エラー"}},
        RefusalRow{"RewriteColon", &DayPlanEditor::RewriteDayPlan, "a:b", 0, {": は使用できません", "文字列エラー"}},
        RefusalRow{"RewriteNothingSelected",
                   &DayPlanEditor::RewriteDayPlan,
                   "x",
                   -1,
                   {"予定が選択されていません", "書き換え確認"}},
        RefusalRow{"RewriteNothingSelectedBeforeColonCheck",
                   &DayPlanEditor::RewriteDayPlan,
                   "a:b",
                   -1,
                   {"予定が選択されていません", "書き換え確認"}},
        RefusalRow{
            "DeleteNothingSelected", &DayPlanEditor::DeleteDayPlan, "x", -1, {"予定が選択されていません", "削除確認"}}),
    RowName{});

// ---- Confirmations ----

struct ConfirmRow {
    // Pairs a command with the exact question it has to ask about the second entry, b.
    const char* name;
    void (DayPlanEditor::*operation)();
    Message question;
};

class DayPlanConfirmTest : public DayPlanEditorTest, public ::testing::WithParamInterface<ConfirmRow> {};

// The controls hold values that would change the line if the command went on. The one queued false
// makes Confirm report Cancel, after which both lists and the selection must be as before.
TEST_P(DayPlanConfirmTest, CancelChangesNothing) {
    Open({"38766:3:a:", "38766:0:b:"});
    Enter("new", 2, 5);
    view.selected = 1;
    view.answers = {false};
    (editor.*GetParam().operation)();
    EXPECT_EQ(view.questions, std::vector<Message>{GetParam().question});
    EXPECT_EQ(DayPlans(), (Texts{"38766:3:a:", "38766:0:b:"}));
    EXPECT_EQ(Items(), (Texts{"a", "b"}));
    EXPECT_EQ(view.selected, 1);
    EXPECT_TRUE(view.messages.empty());
}

// The question quotes the entry as the list shows it, so the selected index 1 must lead to b and
// not to a.
INSTANTIATE_TEST_SUITE_P(
    Rows, DayPlanConfirmTest,
    ::testing::Values(
        ConfirmRow{"Rewrite", &DayPlanEditor::RewriteDayPlan, {"予定＜b＞を書き換えます", "書き換え確認"}},
        ConfirmRow{"Delete", &DayPlanEditor::DeleteDayPlan, {"予定＜b＞を削除します", "削除確認"}}),
    RowName{});

// The rewritten line takes the edited day, the lead days and the text from the controls. The 3
// consecutive days are ignored: one line is replaced by one line. Unlike an add, a rewrite leaves
// the controls filled and the entry selected.
TEST_F(DayPlanEditorTest, RewriteReplacesEntryAndLineKeepingControlsAndSelection) {
    Open({"38766:0:a:", "38766:0:b:"});
    view.selected = 0;
    Enter("new", 3, 4);
    editor.RewriteDayPlan();
    EXPECT_EQ(DayPlans(), (Texts{"38766:4:new:", "38766:0:b:"}));
    EXPECT_EQ(Items(), (Texts{"new 4日前から表示", "b"}));
    EXPECT_EQ(view.questions, std::vector<Message>({{"予定＜a＞を書き換えます", "書き換え確認"}}));
    EXPECT_EQ(view.planText, "new");
    EXPECT_EQ(view.consecutiveDays, 3);
    EXPECT_EQ(view.leadDays, 4);
    EXPECT_EQ(view.selected, 0);
}

// Empty text is refused when adding but accepted when rewriting. The line keeps its closing colon
// with nothing before it, "38766:0::", and the shown entry is empty.
TEST_F(DayPlanEditorTest, RewriteWithEmptyTextIsAccepted) {
    Open({"38766:2:a:"});
    view.selected = 0;
    Enter("", 1, 0);
    editor.RewriteDayPlan();
    EXPECT_EQ(DayPlans(), Texts{"38766:0::"});
    EXPECT_EQ(Items(), Texts{""});
    EXPECT_TRUE(view.messages.empty());
}

// The second entry stands for 38767, yet a rewrite always builds its line for the edited day, so
// it becomes 38766 and loses its suffix. The question still quotes the old entry with the suffix.
TEST_F(DayPlanEditorTest, RewritingEntryAddedForFollowingDayMovesItToTheEditedDay) {
    Open({});
    Enter("abc", 2, 0);
    editor.AddDayPlan();
    view.selected = 1;
    Enter("abd", 1, 0);
    editor.RewriteDayPlan();
    EXPECT_EQ(DayPlans(), (Texts{"38766:0:abc:", "38766:0:abd:"}));
    EXPECT_EQ(Items(), (Texts{"abc", "abd"}));
    EXPECT_EQ(view.questions, std::vector<Message>({{"予定＜abc 1日後の予定＞を書き換えます", "書き換え確認"}}));
}

TEST_F(DayPlanEditorTest, DeleteRemovesEntryAndLine) {
    Open({"38766:0:a:", "38766:0:b:", "38766:0:c:"});
    view.selected = 1;
    editor.DeleteDayPlan();
    EXPECT_EQ(DayPlans(), (Texts{"38766:0:a:", "38766:0:c:"}));
    EXPECT_EQ(Items(), (Texts{"a", "c"}));
    Commit();
    EXPECT_EQ(U(planList.Items()), (Texts{"38766:0:a:", "38766:0:c:"}));
}

// Index 1 is one past the only entry. Unlike -1, which is answered with a message, it raises the
// list error, and it must do so before anything is altered.
TEST_F(DayPlanEditorTest, SelectionOutsideTheListIsAListErrorAndChangesNothing) {
    Open({"38766:0:a:"});
    view.selected = 1;
    EXPECT_THROW(editor.RewriteDayPlan(), ListIndexError);
    EXPECT_THROW(editor.DeleteDayPlan(), ListIndexError);
    EXPECT_EQ(DayPlans(), Texts{"38766:0:a:"});
}

// ---- Selecting ----

struct SelectRow {
    // The plan line to select, and the text and lead days that the controls must show for it.
    const char* name;
    std::string line;
    std::string text;
    int lead;
};

class DayPlanSelectTest : public DayPlanEditorTest, public ::testing::WithParamInterface<SelectRow> {};

TEST_P(DayPlanSelectTest, LoadsEntryIntoControls) {
    const SelectRow& row = GetParam();
    // The row's line is placed second and selected by index 1, so loading the first entry by
    // mistake would be seen.
    Open({"38766:0:first:", row.line});
    Enter("typed", 9, 9);
    view.selected = 1;
    editor.SelectDayPlan();
    EXPECT_EQ(U(view.planText), row.text);
    // The number of consecutive days is not stored in a line, so selecting an entry sets it to 1,
    // here in place of the 9.
    EXPECT_EQ(view.consecutiveDays, 1);
    EXPECT_EQ(view.leadDays, row.lead);
}

// The lead days are brought into the range 0 to 100 for the control: 150 shows as 100 and -3 as 0,
// while 100 itself passes unchanged.
INSTANTIATE_TEST_SUITE_P(Rows, DayPlanSelectTest,
                         ::testing::Values(SelectRow{"LeadFive", "38766:5:abc:", "abc", 5},
                                           SelectRow{"LeadHundred", "38766:100:abc:", "abc", 100},
                                           SelectRow{"LeadAboveHundredShowsHundred", "38766:150:abc:", "abc", 100},
                                           SelectRow{"NegativeLeadShowsZero", "38766:-3:abc:", "abc", 0},
                                           SelectRow{"JapaneseText", "38766:1:" + Sjis("会議") + ":", "会議", 1}),
                         RowName{});

// With index -1 there is no entry to load, so what the user has typed stays, and no message is
// expected.
TEST_F(DayPlanEditorTest, SelectWithNothingSelectedChangesNothing) {
    Open({"38766:5:a:"});
    Enter("typed", 3, 2);
    editor.SelectDayPlan();
    EXPECT_EQ(view.planText, "typed");
    EXPECT_EQ(view.consecutiveDays, 3);
    EXPECT_EQ(view.leadDays, 2);
}

// ---- Before the set-up and after the close ----

TEST_F(DayPlanEditorTest, CommandsBeforeSetUpDoNotActOnAbsentLists) {
    planList = ListOf({"38766:0:a:"});
    Enter("abc", 1, 0);
    editor.AddDayPlan();
    editor.SelectDayPlan();
    Commit();
    EXPECT_EQ(view.closed, 0);
    EXPECT_TRUE(view.items.empty());
    EXPECT_EQ(view.planText, "abc");  // the typed text waits for the set-up
    editor.RewriteDayPlan();
    editor.DeleteDayPlan();
    EXPECT_EQ(view.messages, (std::vector<Message>{{"予定が選択されていません", "書き換え確認"},
                                                   {"予定が選択されていません", "削除確認"}}));
    EXPECT_EQ(U(planList.Items()), Texts{"38766:0:a:"});

    editor.OpenDayPlans();
    editor.AddDayPlan();
    EXPECT_EQ(DayPlans(), (Texts{"38766:0:a:", "38766:0:abc:"}));
}

// Adds two lines and deletes one before cancelling. The host's list keeps even its unsorted order,
// which shows that the joining and sorting belong to the commit alone.
TEST_F(DayPlanEditorTest, CancelAfterChangesHandsBackNothing) {
    Open({"38766:0:b:", "38765:0:a:"});
    Enter("abc", 2, 0);
    editor.AddDayPlan();
    view.selected = 0;
    editor.DeleteDayPlan();
    editor.Cancel();
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(U(planList.Items()), (Texts{"38766:0:b:", "38765:0:a:"}));
}

TEST_F(DayPlanEditorTest, CloseReleasesListsAndLaterCommandsDoNothing) {
    Open({"38766:0:a:"});
    editor.CloseDayPlans();
    view.items.clear();  // the dialog's list went with it
    EXPECT_FALSE(editor.OtherPlans.has_value());
    EXPECT_FALSE(editor.DayPlans.has_value());
    Enter("abc", 1, 0);
    editor.AddDayPlan();
    Commit();
    editor.OpenDayPlans();
    EXPECT_FALSE(editor.DayPlans.has_value());
    EXPECT_EQ(view.closed, 0);
    EXPECT_EQ(U(planList.Items()), Texts{"38766:0:a:"});
}

// The close has to cope with lists that were never made, as when the dialog goes away before its
// timer has fired.
TEST_F(DayPlanEditorTest, CloseBeforeSetUpIsHarmless) {
    editor.CloseDayPlans();
    EXPECT_FALSE(editor.IsOpen());
}

// ---- CountChar ----

struct CountRow {
    const char* name;
    std::string text;
    std::int32_t colons;
};

// CountChar works on bytes and not on characters. That is enough for colons, because the second
// byte of a Shift-JIS character is never below 0x40 and the colon is 0x3A; the full-width colon in
// the rows therefore counts as 0.
class CountCharTest : public ::testing::TestWithParam<CountRow> {};

TEST_P(CountCharTest, CountsColonBytes) {
    EXPECT_EQ(DayPlanEditor::CountChar(GetParam().text, ':'), GetParam().colons);
}

INSTANTIATE_TEST_SUITE_P(Rows, CountCharTest,
                         ::testing::Values(CountRow{"Empty", "", 0}, CountRow{"None", "abc", 0},
                                           CountRow{"Several", "a:b::c", 3},
                                           CountRow{"DoubleByteTextHasNoColonByte", Sjis("表示：予定"), 0},
                                           CountRow{"DoubleByteThenColon", Sjis("表示") + ":", 1}),
                         RowName{});

}  // namespace
}  // namespace zv::test
