// Summaries as plan texts: what a plan line cannot hold is changed the one
// way the rules say, everything else is kept byte for byte.

#include <gtest/gtest.h>

#include "interop/PlanText.h"
#include "platform/texts/CodePage932.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

struct TextRow {
    const char* name;
    std::string summary;  // UTF-8
    std::string text;     // UTF-8 of the code page 932 result
};

const TextRow kRows[] = {
    {"Plain", "会議 in 東京", "会議 in 東京"},
    {"HalfWidthKana", "ｶﾗｵｹ", "ｶﾗｵｹ"},
    {"WindowsOnlyCharacters", "①㈱髙", "①㈱髙"},
    {"AsciiColon", "10:30 会議", "10：30 会議"},
    {"LineBreaksAndTabs", "a\r\nb\nc\rd\te", "a b c d e"},
    {"UnicodeLineSeparator", "a\u2028b", "a b"},
    {"ControlCharactersDropped", std::string("a\x01") + "b\x7f" + "c\u0090d", "abcd"},
    {"Emoji", "乾杯🍺", "乾杯〓"},
    {"EmojiWithPresentationSelector", "☀️", "〓"},
    {"EmojiWithSkinTone", "👍🏽", "〓"},
    {"JoinedEmojiKeepOneMarkEach", "👨‍👩‍👧", "〓〓〓"},
    {"Hangul", "한국", "〓〓"},
    {"JisWaveDash", "〜", "～"},
    {"JisMinusAndDash", "−—", "－―"},
    {"ByteOrderMark", "\uFEFF予定", "予定"},
    {"Empty", "", "（無題）"},
    {"OnlyControls", "\x01\x02", "（無題）"},
    {"OnlySpacesStay", "  ", "  "},
    {"BrokenUtf8",
     "a\xff"
     "b",
     "a〓b"},
};

class PlanTextTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(PlanTextTest, BecomesWhatAPlanLineHolds) {
    const TextRow& row = GetParam();
    const std::string text = PlanTextOfSummary(row.summary);
    EXPECT_EQ(Cp932ToUtf8Lossy(text), row.text);
    EXPECT_EQ(text.find(':'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Summaries, PlanTextTest, ::testing::ValuesIn(kRows), RowName{});

TEST(PlanTextBack, EveryCodePageTextComesBackAsItWas) {
    // Every double-byte character the code page has, and the single bytes.
    std::string all;
    for (int byte = 0x20; byte < 0x7F; ++byte) {
        if (byte != ':') all.push_back(static_cast<char>(byte));
    }
    for (int byte = 0xA1; byte <= 0xDF; ++byte) all.push_back(static_cast<char>(byte));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string one{static_cast<char>(lead), static_cast<char>(trail)};
            std::string utf8;
            if (trail != 0x7F && SummaryOfPlanText(one, utf8) && Utf8ToCp932(utf8) == one) all += one;
        }
    }
    std::string summary;
    ASSERT_TRUE(SummaryOfPlanText(all, summary));
    EXPECT_EQ(PlanTextOfSummary(summary), all);
}

TEST(PlanTextBack, BytesThatAreNoCharacterAreRefused) {
    std::string summary;
    EXPECT_FALSE(SummaryOfPlanText("\x81", summary));
}

}  // namespace
}  // namespace zv::test
