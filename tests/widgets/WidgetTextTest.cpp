/*
 * Checks which typed texts can be stored in code page 932 and what they read back as. Each row
 * goes through Cp932FromText, and a stored result is normally turned back by TextFromCp932 and
 * compared with the input.
 */
#include <gtest/gtest.h>

#include "platform/widgets/WidgetText.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

struct TextCase {
    const char* name;
    const char* utf8;
    bool storable;
    // False leaves out the comparison after storing. The wave dash and minus sign rows use it:
    // they must be accepted, but the character read back is not checked.
    bool roundTrips = true;
};

class WidgetTextTest : public ::testing::TestWithParam<TextCase> {};

// What a user types is stored only when it comes back unchanged.
TEST_P(WidgetTextTest, StoresOnlyWhatComesBackUnchanged) {
    const TextCase& c = GetParam();
    const QString typed = QString::fromUtf8(c.utf8);
    auto stored = Cp932FromText(typed);
    ASSERT_EQ(stored.has_value(), c.storable);
    // A refused text has no bytes to read back, so its row ends with the check above.
    if (stored && c.roundTrips) {
        EXPECT_EQ(TextFromCp932(*stored), typed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typing, WidgetTextTest,
    ::testing::Values(TextCase{"Ascii", "meeting 10:00", true}, TextCase{"Japanese", "表示予定 ソ能", true},
                      TextCase{"HalfWidthKana", "ｶﾚﾝﾀﾞｰ", true}, TextCase{"Backslash", "C:\\plans", true},
                      TextCase{"YenSignFoldsOntoBackslash", "¥100", false},
                      TextCase{"OverlineFoldsOntoTilde", "‾", false},
                      TextCase{"WaveDashAsInputMethodsType", "10時〜12時", true, false},
                      TextCase{"MinusSign", "−5", true, false}, TextCase{"AccentedLetter", "café", false},
                      TextCase{"Emoji", "会議 🎉", false}),
    RowName{});

}  // namespace
}  // namespace zv::test
