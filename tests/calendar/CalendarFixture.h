#pragma once
// A calendar state over a fake window in a fresh base directory, today
// pinned to 12 June 2024 (a Wednesday).

#include <gtest/gtest.h>

#include <functional>

#include "calendar/CalendarState.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/NumberText.h"
#include "settings/OptionFile.h"
#include "FakeControls.h"
#include "TestFiles.h"

namespace zv::test {

// A date's day number as a plan line's first field.
inline std::string Day(int year, int month, int day) {
    return IntToStr(static_cast<std::int64_t>(EncodeDate(year, month, day)));
}

class CalendarFixture : public testing::Test {
protected:
    void SetUp() override {
        SetTodayForTesting([] { return EncodeDate(2024, 6, 12); });
    }
    void TearDown() override { SetTodayForTesting(nullptr); }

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

    BaseFolder folder;
    FakeControls controls;
    TCalendarState state{controls};
};

}  // namespace zv::test
