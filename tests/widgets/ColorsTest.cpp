/*
 * Checks how stored 32-bit colour values turn into Qt colours and back. A table pairs each value
 * with either a fixed RGB colour or a palette group and role, and one body looks both up in a
 * palette whose entries all differ. Separate tests cover the round trip and the palette used by
 * default.
 */
#include "TestApplication.h"

#include "platform/widgets/Colors.h"

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

// A palette whose every role has its own colour, so a wrong role shows.
QPalette DistinctPalette() {
    QPalette palette;
    // Red is n itself, so entries stay distinct across groups and roles as long as n does not pass
    // 255.
    int n = 1;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role, ++n)
            palette.setColor(group, static_cast<QPalette::ColorRole>(role), QColor(n, 255 - n, (n * 7) % 256));
    return palette;
}

struct ColorRow {
    const char* name;
    std::int64_t stored;                            // as written in the files (signed 32-bit)
    QColor expectedRgb;                             // for RGB values
    QPalette::ColorGroup group = QPalette::Active;  // for system colours
    QPalette::ColorRole role = QPalette::NoRole;
};

class StoredColorTest : public ::testing::TestWithParam<ColorRow> {};

TEST_P(StoredColorTest, MapsToTheRightColour) {
    const auto& row = GetParam();
    const QPalette palette = DistinctPalette();
    // NoRole, the default, marks a row that expects a fixed colour, as plain RGB values and
    // undefined indexes do.
    const QColor expected = row.role == QPalette::NoRole ? row.expectedRgb : palette.color(row.group, row.role);
    EXPECT_EQ(ColorFromStored(static_cast<std::int32_t>(row.stored), palette), expected);
}

// RGB values hold red in the lowest byte: 0x123456 is red 0x56, green 0x34, blue 0x12. With the
// top bit set the low byte is a system colour index: -2147483633 is 0x8000000F, index 15, the
// button face.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredColorTest,
    ::testing::Values(
        ColorRow{"Black", 0, QColor(0, 0, 0)}, ColorRow{"White", 16777215, QColor(255, 255, 255)},
        ColorRow{"RedInLowByte", 0x0000FF, QColor(255, 0, 0)}, ColorRow{"BlueInThirdByte", 0xFF0000, QColor(0, 0, 255)},
        ColorRow{"Mixed", 0x123456, QColor(0x56, 0x34, 0x12)},
        ColorRow{"HighByteIgnored", 0x02123456, QColor(0x56, 0x34, 0x12)},
        ColorRow{"ButtonFace", -2147483633, {}, QPalette::Active, QPalette::Button},
        ColorRow{"WindowText", -2147483640, {}, QPalette::Active, QPalette::WindowText},
        ColorRow{"Window", -2147483643, {}, QPalette::Active, QPalette::Base},
        ColorRow{"ButtonText", -2147483630, {}, QPalette::Active, QPalette::ButtonText},
        ColorRow{"GreyText", -2147483631, {}, QPalette::Disabled, QPalette::WindowText},
        ColorRow{"Highlight", -2147483635, {}, QPalette::Active, QPalette::Highlight},
        ColorRow{"InfoBackground", -2147483624, {}, QPalette::Active, QPalette::ToolTipBase},
        ColorRow{"OnlyLowByteIndexes", static_cast<std::int32_t>(0x8000FF0F), {}, QPalette::Active, QPalette::Button},
        ColorRow{"UndefinedIndexIsBlack", static_cast<std::int32_t>(0x80000019), QColor(0, 0, 0)},
        ColorRow{"IndexPastTheTableIsBlack", static_cast<std::int32_t>(0x800000FF), QColor(0, 0, 0)}),
    RowName{});

TEST(StoredColorTest, RgbValuesRoundTrip) {
    // All have a zero high byte. A value such as 0x02123456 could not come back, because the
    // colour does not keep that byte.
    for (std::int32_t value : {0, 16777215, 0x123456, 0x00FF00}) {
        EXPECT_EQ(StoredFromColor(ColorFromStored(value, QPalette())), value) << value;
    }
}

TEST(StoredColorTest, ApplicationPaletteIsUsedByDefault) {
    // Needed first, as the default palette is the running application's.
    TestApplication();
    EXPECT_EQ(ColorFromStored(kColorBtnFace), QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
}

}  // namespace
}  // namespace zv::test
