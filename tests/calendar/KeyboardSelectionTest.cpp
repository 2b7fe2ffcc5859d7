// The keys of the main window, without the window: where each step takes
// the selection, what the window is told, and what a screen reader hears.
#include <gtest/gtest.h>

#include "CalendarFixture.h"
#include "calendar/KeyboardSelection.h"
#include "platform/texts/CodePage932.h"

namespace zv::test {
namespace {

struct StepRow {
    const char* name;
    int year, month, day;
    SelectionStep step;
    int toYear, toMonth, toDay;
};
using test::PrintTo;

class Step : public testing::TestWithParam<StepRow> {};

TEST_P(Step, MovesTheSelection) {
    const StepRow& row = GetParam();
    const TDateTime today = EncodeDate(2024, 6, 12);
    EXPECT_EQ(SteppedSelection(EncodeDate(row.year, row.month, row.day), row.step, today),
              EncodeDate(row.toYear, row.toMonth, row.toDay));
}

using S = SelectionStep;
INSTANTIATE_TEST_SUITE_P(KeyboardSelection, Step,
                         testing::Values(StepRow{"RightWithinTheMonth", 2024, 6, 12, S::NextDay, 2024, 6, 13},
                                         StepRow{"RightIntoTheNextMonth", 2024, 6, 30, S::NextDay, 2024, 7, 1},
                                         StepRow{"LeftIntoThePreviousYear", 2027, 1, 1, S::PreviousDay, 2026, 12, 31},
                                         StepRow{"DownAcrossTheMonth", 2024, 2, 26, S::NextWeek, 2024, 3, 4},
                                         StepRow{"UpAcrossTheYear", 2024, 1, 3, S::PreviousWeek, 2023, 12, 27},
                                         StepRow{"PageDownClampsTheDay", 2024, 1, 31, S::NextMonth, 2024, 2, 29},
                                         StepRow{"PageUpClampsTheDay", 2023, 3, 31, S::PreviousMonth, 2023, 2, 28},
                                         StepRow{"PageUpIntoThePreviousYear", 2024, 1, 15, S::PreviousMonth, 2023, 12,
                                                 15},
                                         StepRow{"HomeGoesToToday", 2019, 3, 4, S::Today, 2024, 6, 12},
                                         StepRow{"RightStopsAtTheLastDay", 9999, 12, 31, S::NextDay, 9999, 12, 31},
                                         StepRow{"UpStopsNearTheFirstDay", 1, 1, 5, S::PreviousWeek, 1, 1, 5},
                                         StepRow{"PageDownStopsInTheLastMonth", 9999, 12, 3, S::NextMonth, 9999, 12, 3},
                                         StepRow{"PageUpStopsInTheFirstMonth", 1, 1, 20, S::PreviousMonth, 1, 1, 20}),
                         RowName{});

struct SpokenRow {
    const char* name;
    int year, month, day;
    const char* spoken;
};

class Spoken : public testing::TestWithParam<SpokenRow> {};

TEST_P(Spoken, NamesTheDateWithItsWeekday) {
    const SpokenRow& row = GetParam();
    EXPECT_EQ(Cp932ToUtf8Lossy(SpokenDate(EncodeDate(row.year, row.month, row.day))), row.spoken);
}

INSTANTIATE_TEST_SUITE_P(KeyboardSelection, Spoken,
                         testing::Values(SpokenRow{"Friday", 2027, 1, 1, "2027年1月1日（金）"},
                                         SpokenRow{"Sunday", 2024, 6, 30, "2024年6月30日（日）"},
                                         SpokenRow{"Saturday", 2024, 2, 10, "2024年2月10日（土）"}),
                         RowName{});

TEST(KeyboardSelection, TheSlotsAreReadWithTheirHints) {
    SlotLabelState first = DesignSlotLabel(1);
    SlotLabelState second = DesignSlotLabel(2);
    first.Hint = Sjis("今日");
    first.Caption = Sjis("会議");
    second.Hint = Sjis("明日");
    second.Caption.clear();
    EXPECT_EQ(Cp932ToUtf8Lossy(SpokenSlots(first, second)), "今日 会議\n明日");
}

// 30 x 30 cells at (15, 20), June 2024 shown, 12 June selected.
class Keys : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        WriteLines(folder.PathOf("Plan.txt"), {Day(2024, 7, 1) + ":0:july:"});
        Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    }
};

TEST_F(Keys, AMoveShowsTheNewDayAndItsMonth) {
    state.SelectedDate = EncodeDate(2024, 6, 30);
    state.MoveSelection(SelectionStep::NextDay);
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 7, 1));
    EXPECT_EQ(controls.Log, (Lines{"caption 2024年7月1日", "picture", "text1 july", "text2 "}));
}

TEST_F(Keys, TheSelectedCellFollowsTheSelection) {
    // 1 June 2024 is a Saturday: the 12th is Wednesday of the second week.
    const WideRect cell = state.SelectedCell();
    EXPECT_EQ(cell.Left, 15 + 3 * 30);
    EXPECT_EQ(cell.Top, 20 + 2 * 30);
    EXPECT_EQ(cell.Right - cell.Left, 30);
    EXPECT_EQ(cell.Bottom - cell.Top, 30);
    state.MoveSelection(SelectionStep::NextMonth);  // 12 July, a Friday
    EXPECT_EQ(state.SelectedCell().Left, 15 + 5 * 30);
    EXPECT_EQ(state.SelectedCell().Top, 20 + 1 * 30);
}

TEST_F(Keys, EnterOpensTheSelectedDaysDialogAndSaves) {
    state.MoveSelection(SelectionStep::NextDay);
    controls.Log.clear();
    controls.EntryDialog = [&] {
        StringList committed = state.Plans();
        committed.Add(Day(2024, 6, 13) + ":0:new:");
        return std::optional(committed);
    };
    state.EntryDialogForSelectedDay();
    EXPECT_EQ(controls.Log, (Lines{"entry dialog", "caption 2024年6月13日", "picture", "text1 new", "text2 "}));
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")).size(), 2u);
}

}  // namespace
}  // namespace zv::test
