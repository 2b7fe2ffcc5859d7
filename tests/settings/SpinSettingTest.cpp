/*
 * Checks how a stored 32-bit number is shown by a control of limited range and what is kept when
 * the user leaves it. Each row builds one setting, compares the position it shows, then the value
 * it applies for the position left by the user. A position equal to the shown one gives back the
 * stored number, even outside the range; another position is applied as it stands.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "settings/SpinSetting.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

struct SpinRow {
    const char* name;
    std::int32_t stored;
    int minimum, maximum;
    int shown;     // where the control starts
    int position;  // where the user leaves it
    std::int32_t applied;
};

class SpinSettingTest : public ::testing::TestWithParam<SpinRow> {};

TEST_P(SpinSettingTest, ShowsTheNearestPositionAndKeepsTheStoredValueUnlessMoved) {
    const SpinRow& row = GetParam();
    const SpinSetting setting(row.stored, row.minimum, row.maximum);
    EXPECT_EQ(setting.Shown(), row.shown);
    EXPECT_EQ(setting.Applied(row.position), row.applied);
}

// The last rows turn on the low 16 bits, read as signed: 65736 is 65536 + 200 and shows 200, 65535
// reads as -1 and shows 0, and 70000 leaves 4464, which is above 1000 and shows 1000.
INSTANTIATE_TEST_SUITE_P(Rows, SpinSettingTest,
                         ::testing::Values(SpinRow{"InRangeUntouched", 215, 0, 1000, 215, 215, 215},
                                           SpinRow{"InRangeMoved", 215, 0, 1000, 215, 216, 216},
                                           SpinRow{"BelowRangeUntouchedIsKept", -5, 0, 1000, 0, 0, -5},
                                           SpinRow{"BelowRangeMovedIsThePosition", -5, 0, 1000, 0, 1, 1},
                                           SpinRow{"AboveRangeUntouchedIsKept", 1500, 1, 1000, 1000, 1000, 1500},
                                           SpinRow{"AboveRangeMovedIsThePosition", 1500, 1, 1000, 1000, 999, 999},
                                           SpinRow{"NegativeRangeEnd", -200, -100, 100, -100, -100, -200},
                                           SpinRow{"Beyond16BitsShowsItsLow16Bits", 65736, 0, 1000, 200, 200, 65736},
                                           SpinRow{"Beyond16BitsMoved", 65736, 0, 1000, 200, 201, 201},
                                           SpinRow{"Low16BitsNegativeShowsTheLowerEnd", 65535, 0, 1000, 0, 0, 65535},
                                           SpinRow{"Above16BitsPositiveShowsTheUpperEnd", 70000, 0, 1000, 1000, 1000,
                                                   70000}),
                         RowName{});

}  // namespace
}  // namespace zv::test
