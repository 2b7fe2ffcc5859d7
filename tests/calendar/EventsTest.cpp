#include <gtest/gtest.h>

#include <filesystem>

#include "CalendarFixture.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/NumberText.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// 240 x 313 wallpaper, 30 x 30 cells at (15, 20), June 2024 shown, 12 June
// selected; the plan list unsorted with one line past the retention.
class WindowEvents : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        // Written before Start so that the state begins with these plans. The base SetUp has to
        // run first because folder is used here.
        WriteLines(folder.PathOf("Plan.txt"),
                   {Day(2024, 6, 20) + ":0:b:", Day(2023, 1, 1) + ":0:old:", Day(2024, 6, 12) + ":0:a:"});
        Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    }
    std::vector<std::string> SortedKeptPlans() const {
        return {Day(2024, 6, 12) + ":0:a:", Day(2024, 6, 13) + ":0:new:", Day(2024, 6, 20) + ":0:b:"};
    }
};

TEST_F(WindowEvents, ADoubleClickOnADayRunsTheDialogThenSortsSavesAndRefreshes) {
    controls.EntryDialog = [&] {
        StringList committed = state.Plans();
        committed.Add(Day(2024, 6, 13) + ":0:new:");
        return std::optional(committed);
    };
    PointAtDay(12);
    state.ImageFrontDblClick();
    EXPECT_EQ(controls.Log, (Lines{"entry dialog", "caption 2024年6月12日", "picture", "text1 a", "text2 new"}));
    EXPECT_EQ(state.Plans().Items(), SortedKeptPlans());
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), SortedKeptPlans());
}

// The window reports a double click as its first press, the double click,
// then its second press; the calendar is refreshed once for the day.
TEST_F(WindowEvents, ADoubleClickOnADayRefreshesOnceWithItsSecondPress) {
    PointAtDay(12);
    const std::int32_t x = state.MouseX, y = state.MouseY;
    state.ImageFrontMouseDown(x, y);
    state.ImageFrontDblClick();
    state.ImageFrontMouseDown(x, y);
    EXPECT_EQ(controls.Log, (Lines{"caption 2024年6月12日", "picture", "text1 a", "text2 ", "entry dialog",
                                   "caption 2024年6月12日", "picture", "text1 a", "text2 "}));
    // Only that press: the next click on the day refreshes as before.
    controls.Log.clear();
    state.ImageFrontMouseDown(x, y);
    EXPECT_EQ(controls.Log, (Lines{"caption 2024年6月12日", "picture", "text1 a", "text2 "}));
}

TEST_F(WindowEvents, ACancelledDialogStillSortsPurgesAndSaves) {
    PointAtDay(20);
    state.ImageFrontDblClick();
    const std::vector<std::string> kept{Day(2024, 6, 12) + ":0:a:", Day(2024, 6, 20) + ":0:b:"};
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), kept);
    EXPECT_EQ(controls.Log.front(), "entry dialog");
    EXPECT_EQ(controls.Log.size(), 5u);
}

TEST_F(WindowEvents, ADoubleClickOnAnEmptyCellOpensNothing) {
    // One pixel inside cell [0][0], a Sunday, while June 2024 begins on a Saturday.
    state.ImageFrontMouseMove(16, 21);  // before 1 June
    state.ImageFrontDblClick();
    EXPECT_TRUE(controls.Log.empty());
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")).size(), 3u);  // not rewritten
}

TEST_F(WindowEvents, APlanFileThatCannotBeWrittenSkipsTheRefresh) {
    fs::remove(folder.PathOf("Plan.txt"));
    fs::create_directory(folder.PathOf("Plan.txt"));
    PointAtDay(12);
    EXPECT_THROW(state.ImageFrontDblClick(), FileCreateError);
    EXPECT_EQ(controls.Log, (Lines{"entry dialog"}));
    const std::vector<std::string> kept{Day(2024, 6, 12) + ":0:a:", Day(2024, 6, 20) + ":0:b:"};
    EXPECT_EQ(state.Plans().Items(), kept);  // sorted and purged in memory
}

TEST_F(WindowEvents, TheSettingsDialogIsFollowedBySaveHintsAndRefresh) {
    controls.SettingsDialog = [&] {
        ChosenSettings chosen = state.CurrentSettings();
        chosen.Options.SlotOffset1 = -2;
        chosen.Options.Label1.Left = 50;
        chosen.Options.CalendarX = 0;
        return chosen;
    };
    state.N1Click();
    EXPECT_EQ(controls.Log,
              (Lines{"settings dialog", "label1", "label2", "caption 2024年6月12日", "picture", "text1 ", "text2 "}));
    EXPECT_EQ(controls.Labels[1].Hint, Sjis("2日前の予定"));
    EXPECT_EQ(controls.Labels[1].Left, 50);
    const auto lines = ReadLineFile(folder.PathOf(kOptionFileName));
    EXPECT_EQ(lines[7], "-2");
    EXPECT_EQ(lines[11], "0");
    EXPECT_EQ(lines[13], "50");
    EXPECT_EQ(state.DayAt(6 * 30, 20), 1);  // the calendar moved at once
}

TEST_F(WindowEvents, ASettingsFileThatCannotBeWrittenSkipsHintsAndRefresh) {
    fs::remove(folder.PathOf(kOptionFileName));
    fs::create_directory(folder.PathOf(kOptionFileName));
    controls.SettingsDialog = [&] {
        ChosenSettings chosen = state.CurrentSettings();
        chosen.Options.SlotOffset1 = 5;
        return chosen;
    };
    EXPECT_THROW(state.N1Click(), FileCreateError);
    EXPECT_EQ(controls.Log, (Lines{"settings dialog"}));
    EXPECT_EQ(controls.Labels[1].Hint, Sjis("今日の予定"));
}

TEST_F(WindowEvents, TheAboutWindowIsCreatedOnce) {
    state.About1Click();
    state.About1Click();
    EXPECT_EQ(controls.Log, (Lines{"about create", "about show", "about show"}));
    EXPECT_EQ(state.InfoCreated, 1);
    EXPECT_EQ(controls.AboutWindows, 1);
}

TEST_F(WindowEvents, MenuStepsAndTodayRefresh) {
    state.N3Click();
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 5, 12));
    EXPECT_EQ(controls.Caption, Sjis("2024年5月12日"));
    state.N2Click();
    state.N2Click();
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 7, 12));
    // Replaces the clock, so the expected date does not depend on the day the test runs.
    SetTodayForTesting([] { return EncodeDate(2024, 8, 31); });
    state.N4Click();
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 8, 31));
    EXPECT_EQ(controls.Caption, Sjis("2024年8月31日"));
}

TEST_F(WindowEvents, TheDaysTurnMovesACalendarThatShowedTodayToTheNewToday) {
    state.N4Click();  // 12 June 2024, the fixture's today
    controls.Log.clear();
    SetTodayForTesting([] { return EncodeDate(2024, 6, 13); });
    state.TurnDay(EncodeDate(2024, 6, 12));
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 6, 13));
    EXPECT_EQ(controls.Log, (Lines{"caption 2024年6月13日", "picture", "text1 ", "text2 "}));
}

TEST_F(WindowEvents, TheDaysTurnLeavesAnotherSelectedDayAlone) {
    state.N2Click();  // 12 July
    controls.Log.clear();
    SetTodayForTesting([] { return EncodeDate(2024, 6, 13); });
    state.TurnDay(EncodeDate(2024, 6, 12));
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 7, 12));
    EXPECT_TRUE(controls.Log.empty());
}

TEST_F(WindowEvents, AChosenReminderSelectsItsDay) {
    state.GoToDay(EncodeDate(2024, 6, 20));
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 6, 20));
    EXPECT_EQ(controls.Caption, Sjis("2024年6月20日"));
}

// The step starts from the date now selected, and the 31st is not remembered: 31 January becomes
// 29 February, then 29 March.
TEST_F(WindowEvents, AClampedDayStaysSelected) {
    state.SelectedDate = EncodeDate(2024, 1, 31);
    state.N2Click();
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 2, 29));
    EXPECT_EQ(state.SelectedDay, 29);
    EXPECT_EQ(state.DayGrid[4][0], 1);  // 1 February 2024 is a Thursday
    state.N2Click();
    EXPECT_EQ(state.SelectedDate, EncodeDate(2024, 3, 29));
}

// ---- the national holidays' hint ----

class HolidayHints : public WindowEvents {
protected:
    void ShowMay2026(bool nationalHolidays) {
        state.NationalHolidays = nationalHolidays;
        state.SelectedDate = EncodeDate(2026, 5, 12);
        state.ShowDate(state.SelectedDate);
        // Drops the entries of the refresh itself, leaving only what the pointer causes
        // afterwards.
        controls.Log.clear();
    }
};

TEST_F(HolidayHints, RestingOnANationalHolidayNamesItAndTheHintFollowsThePointer) {
    ShowMay2026(true);
    PointAtDay(6);
    // 3 May 2026 is a Sunday and the 4th and 5th are holidays too, so its day off moves to the 6th
    // and keeps the Sunday's name.
    EXPECT_EQ(controls.PictureHint, Sjis("憲法記念日 振替休日"));
    PointAtDay(6);  // the same hint is not sent again
    PointAtDay(5);
    PointAtDay(7);
    state.ImageFrontMouseMove(0, 0);  // off the calendar: still no hint
    // Five moves give three entries, because a hint is sent only when it differs from the last
    // one.
    EXPECT_EQ(controls.Log, (Lines{"hint 憲法記念日 振替休日", "hint こどもの日", "hint "}));
    EXPECT_EQ(state.HolidayHintAt(0, 0), "");
}

TEST_F(HolidayHints, NoneWhileNationalHolidaysAreNotShown) {
    ShowMay2026(false);
    for (int day : {3, 4, 5, 6}) PointAtDay(day);
    EXPECT_EQ(controls.Log, Lines{});
    EXPECT_EQ(state.HolidayHintAt(15 + 3 * 30 + 5, 20 + 30 + 5), "");  // the 6th
}

TEST_F(HolidayHints, AMonthStepRenewsTheHintUnderTheRestingPointer) {
    ShowMay2026(true);
    state.N3Click();  // April 2026: 29 April, 昭和の日, is a Wednesday
    PointAtDay(29);
    EXPECT_EQ(controls.PictureHint, Sjis("昭和の日"));
    controls.Log.clear();
    // The 29th of April sits at index 3 + 28 = 31. May begins on a Friday, index 5, so the same
    // cell holds 31 - 5 + 1 = 27. The refresh must look up the hint again although the pointer has
    // not moved.
    state.N2Click();  // May: that cell is Wednesday the 27th
    EXPECT_EQ(controls.Log.back(), "hint ");
    EXPECT_EQ(controls.PictureHint, "");
}

TEST_F(WindowEvents, SlotLabelClicksStepThroughTheTexts) {
    state.Plans().Clear();
    for (const char* text : {"x", "y", "z"}) state.Plans().Add(Day(2024, 6, 13) + ":0:" + text + ":");
    state.ShowDate(state.SelectedDate);
    controls.Log.clear();
    for (int i = 0; i < 4; ++i) state.Label2Click();
    state.Label1Click();  // an empty slot changes nothing
    EXPECT_EQ(controls.Log, (Lines{"text2 y bold", "text2 z bold", "text2 x", "text2 y"}));
    EXPECT_EQ(state.SlotIndex2, 1);
    EXPECT_EQ(state.Label2State.Caption, "y");
}

}  // namespace
}  // namespace zv::test
