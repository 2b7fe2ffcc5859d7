#pragma once
// A calendar state over a fake window in a fresh base directory, today
// pinned to 12 June 2024 (a Wednesday).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeControls.h"
#include "calendar/CalendarState.h"
#include "calendar/MonthGrid.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/NumberText.h"
#include "settings/OptionFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPictures.h"

namespace zv::test {

// The lines of a file, or the calls in the fake window's log.
using Lines = std::vector<std::string>;

// A date's day number as a plan line's first field.
inline std::string Day(int year, int month, int day) {
    return IntToStr(static_cast<std::int64_t>(EncodeDate(year, month, day)));
}

class CalendarFixture : public testing::Test {
protected:
    void SetUp() override {
        SetTodayForTesting([] { return EncodeDate(2024, 6, 12); });
        // Files a test has just written are saved over at once; the tests of
        // a writer still at work set the real time.
        SetPlanSettleTimeForTesting(std::chrono::milliseconds(0));
    }
    void TearDown() override {
        SetTodayForTesting(nullptr);
        SetPlanSettleTimeForTesting(std::nullopt);
    }

    // Writes Wall.bmp, Panel.bmp and an Option.dat of the defaults naming
    // Wall.bmp (after edit), starts the state and forgets the start's calls.
    void Start(const Raster& wall, const Raster& panel, const std::function<void(OptionValues&)>& edit = {}) {
        WriteBmp(folder.PathOf("Wall.bmp"), wall);
        WriteBmp(folder.PathOf("Panel.bmp"), panel);
        OptionValues values = DefaultOptionValues(folder.Dir());
        values.WallFileName = folder.PathOf("Wall.bmp");
        values.WindowLeft = 204;
        values.WindowTop = 108;
        if (edit) edit(values);
        WriteOptionFile(folder.PathOf(kOptionFileName), values);
        state.FormCreate();
        controls.Log.clear();
    }

    // The pointer over a day of the shown month (June 2024 at the start),
    // with the calendar where the defaults put it and cells of 30 x 30.
    void PointAtDay(int day) {
        const int p = FirstWeekday(state.SelectedDate) + day - 1;
        state.ImageFrontMouseMove(15 + (p % 7) * 30 + 10, 20 + (p / 7) * 30 + 10);
    }

    // A step of the watch's timer; a read of Plan.txt it starts (on a thread
    // of its own) is waited for and taken in, as the timer's next step would.
    void WatchStep() {
        state.WatchPlanFile();
        if (!state.PlanReadRunning()) return;
        state.WaitForPlanRead();
        state.WatchPlanFile();
    }

    BaseFolder folder;
    FakeControls controls;
    TCalendarState state{controls};
};

}  // namespace zv::test
