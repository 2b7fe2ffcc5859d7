#include <gtest/gtest.h>

#include "platform/texts/CodePage932.h"
#include "platform/texts/LineOrder.h"
#include "tests/support/CollationOrder.h"
#include "tests/support/RowName.h"

#include <algorithm>
#include <random>
#include <thread>

namespace zv::test {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

// Reduces a result to -1, 0 or 1, so the rows depend on its sign and not on its size.
int Sign(int v) { return (v > 0) - (v < 0); }

struct PairRow {
    std::string name;
    std::string a, b;  // code page 932 bytes
    int order;         // sign of CompareLines(a, b)
};

class LinePair : public ::testing::TestWithParam<PairRow> {};

// Swapping the arguments must turn the sign around, and a pair that is equal must be equal both
// ways; a sort cannot rely on a comparison that breaks this.
TEST_P(LinePair, ComparesBothWays) {
    const PairRow& row = GetParam();
    EXPECT_EQ(Sign(CompareLines(row.a, row.b)), row.order);
    EXPECT_EQ(Sign(CompareLines(row.b, row.a)), -row.order);
}

INSTANTIATE_TEST_SUITE_P(
    LineOrder, LinePair,
    ::testing::Values(
        PairRow{"Equal", "38766:0:a:", "38766:0:a:", 0}, PairRow{"CaseIgnored", "abc", "ABC", 0},
        PairRow{"FullWidthCaseIgnored", Sjis("ａｂｃ"), Sjis("ＡＢＣ"), 0},
        PairRow{"GreekCaseIgnored", Sjis("αβ"), Sjis("ΑΒ"), 0}, PairRow{"ColonBeforeDigit", "1:x:", "10:x:", -1},
        PairRow{"DayOrder", "38765:0:x:", "38766:0:a:", -1}, PairRow{"LeadDaysAsText", "38766:10:b:", "38766:2:c:", -1},
        PairRow{"TextAfterLeadDays", "38766:0:a:", "38766:0:B:", -1}, PairRow{"PrefixFirst", "abc", "abcd", -1},
        PairRow{"EmptyFirst", "", "a", -1}, PairRow{"DigitsBeforeLetters", "9", "a", -1},
        PairRow{"LatinBeforeKana", "z", Sjis("あ"), -1}, PairRow{"KanaOrder", Sjis("か"), Sjis("さ"), -1},
        PairRow{"KanaBeforeKanji", Sjis("ん"), Sjis("亜"), -1}, PairRow{"VoicingCounts", Sjis("は"), Sjis("ば"), -1},
        // Katakana first, half-width first: the old platform's order, not ICU's Japanese one.
        PairRow{"KanaTypeCounts", Sjis("ア"), Sjis("あ"), -1}, PairRow{"SmallKanaCounts", Sjis("ァ"), Sjis("ア"), -1},
        PairRow{"KanaWidthCounts", Sjis("ｶｽ"), Sjis("カス"), -1},
        PairRow{"KanaWidthCountsWhenVoiced", Sjis("ｶﾞｽ"), Sjis("ガス"), -1},
        PairRow{"FirstKanaTypeDifferenceDecides", Sjis("カsん"), Sjis("かsン"), -1},
        PairRow{"LatinWidthCountsCaseDoesNot", "aB", Sjis("Ａb"), -1},
        PairRow{"TrailByte5CKanjiInReadingOrder", Sjis("38766:0:表示:"), Sjis("38766:0:予定:"), -1},
        // Hyphens and apostrophes count only where nothing else differs.
        PairRow{"ApostrophePassedOver", "ab", "a'b", -1}, PairRow{"ApostropheBeforeHyphen", "a'b", "a-b", -1},
        PairRow{"HyphenPassedOverBeforeALetter", "a-b", "ac", -1},
        PairRow{"FullWidthHyphenPassedOver", Sjis("－b"), "a", 1},
        PairRow{"HyphenFurtherRightFirst", Sjis("ユ東-"), Sjis("ユ'東-"), -1},
        // The prolonged sound mark: the vowel after kana, else the character before again.
        PairRow{"ProlongedMarkAfterKanaIsItsVowel", Sjis("まーｷ"), Sjis("まｷ"), -1},
        PairRow{"ProlongedMarkAfterKanjiRepeatsIt", Sjis("能m"), Sjis("能ー"), -1},
        PairRow{"ProlongedMarkAfterAHyphenComesFirst", Sjis("-ー"), Sjis("、"), -1},
        // Punctuation as the old platform has it: '.' before ':', '_' after the brackets.
        PairRow{"PeriodBeforeColon", "a.", "a:", -1}, PairRow{"BracketBeforeUnderscore", "[", "_", -1},
        PairRow{"IdeographicCommaBetweenCommaAndSlash", Sjis("、"), "/", -1},
        PairRow{"BackslashAsYenAfterTilde", "~", "\\", -1}, PairRow{"YenBeforeEquals", "\\", "=", -1},
        PairRow{"FullWidthBackslashAmongBrackets", Sjis("＼"), "]", -1},
        // The code page holds some characters twice (NEC and IBM rows).
        PairRow{"DuplicateCodesEqual", "\xED\x40", "\xFA\x5C", 0},
        PairRow{"UndecodableBytesDiffer", "a\x85\x40", "a\xEB\x40", -1},
        PairRow{"UndecodableByteNotIgnored", "a", "a\x85\x40", -1},
        PairRow{"UndecodableAfterKanji", Sjis("日"), "\x85\x40", -1}, PairRow{"CutShortLeadByte", "a", "a\x82", -1},
        // Marks that repeat: after a kana they make kana, else they are the
        // character before at every level, looking past voiced sound marks.
        PairRow{"RepeatMarksAfterASymbolAreOne", Sjis(":ｰ"), Sjis(":ゞ"), 0},
        PairRow{"HorizontalBarIsTheProlongedMark", Sjis("カ―"), Sjis("カー"), 0},
        PairRow{"IterationMarkRepeatsTheKana", Sjis("かゝ"), Sjis("かき"), -1},
        PairRow{"VoicedIterationMarkVoicesIt", Sjis("かか"), Sjis("かゞ"), -1},
        PairRow{"ProlongedMarkLooksPastAVoicedSoundMark", Sjis("5ﾟーR"), Sjis("5ﾟR"), -1},
        PairRow{"ProlongedMarkAfterAnApostropheComesFirst", Sjis("+'ーb:"), "+:", -1},
        PairRow{"SpacingVoicedSoundMarksOfBothWidthsEqual", Sjis("゛"), Sjis("ﾞ"), 0},
        // Symbols, numbers and units where the old platform puts them.
        PairRow{"ArrowBeforeMiddleDot", Sjis("→<"), Sjis("・"), -1},
        PairRow{"PostalMarkBeforeStar", Sjis("〒"), Sjis("☆"), -1},
        PairRow{"CirclesDifferLessThanWhatFollows", Sjis("●あ"), Sjis("○い"), -1},
        PairRow{"IdeographicZeroAfterFullWidthZero", Sjis("０"), Sjis("〇"), -1},
        PairRow{"CircledTenAfterNine", Sjis("９"), Sjis("⑩"), -1},
        PairRow{"RomanNumeralsAfterCircledNumbers", Sjis("⑳"), Sjis("Ⅰ"), -1},
        PairRow{"RomanNumeralCaseIgnored", Sjis("Ⅳ"), Sjis("ⅳ"), 0},
        PairRow{"UnitAfterItsLetter", Sjis("ｃ"), Sjis("℃"), -1},
        PairRow{"UnitBeforeTheNextLetter", Sjis("㎝"), "d", -1},
        // After the kana: squared words, user-defined characters, ideographs.
        PairRow{"SquaredWordAfterKana", Sjis("ん"), Sjis("㍉"), -1},
        PairRow{"UserDefinedBeforeIdeographs", "\xF0\x40", Sjis("仝"), -1},
        PairRow{"EraNamesInTimeOrder", Sjis("㍾"), Sjis("㍻"), -1},
        PairRow{"EraNamesBeforeTheKanji", Sjis("㍻"), Sjis("亜"), -1},
        PairRow{"EnclosedIdeographAfterItsOwn", Sjis("株"), Sjis("㈱"), -1},
        PairRow{"EnclosedIdeographBeforeTheNext", Sjis("㈱"), Sjis("兜"), -1},
        PairRow{"IbmExtensionAfterLevelTwo", Sjis("熙"), "\xED\x40", -1},
        PairRow{"IbmExtensionInCodeOrder", "\xED\x42", "\xED\x43", -1},
        PairRow{"CompatibilityIdeographNotItsTwin", Sjis("神"), "\xEE\x62", -1}),
    RowName{});

// Takes its list by value, so the caller's lines stay unsorted and can be shuffled or sorted
// again.
Lines Sorted(Lines lines) {
    SortLines(lines);
    return lines;
}

// The day decides first, then the lead days as text, so 10 comes before 2. Within 38766:0 the kana
// text comes before the kanji text.
TEST(SortLinesTest, PlanLinesComeInDayThenLeadDaysThenTextOrder) {
    Lines lines = {"38766:2:" + Sjis("会議") + ":", "38766:10:" + Sjis("申請") + ":",    "38765:0:x:",
                   "38766:0:" + Sjis("予定") + ":", "38766:0:" + Sjis("あいさつ") + ":", "12345:0:old:"};
    EXPECT_EQ(Sorted(lines),
              (Lines{"12345:0:old:", "38765:0:x:", "38766:0:" + Sjis("あいさつ") + ":", "38766:0:" + Sjis("予定") + ":",
                     "38766:10:" + Sjis("申請") + ":", "38766:2:" + Sjis("会議") + ":"}));
}

// CompareLines finds the three spellings of "abc" equal, so their bytes decide: 'A' is 0x41 and
// 'a' is 0x61, which gives "ABC", "Abc", "abc". The two codes for one character follow the same
// rule, 0xED before 0xFA.
TEST(SortLinesTest, LinesEqualToTheCollationFollowInByteOrder) {
    EXPECT_EQ(Sorted({"abc", "ABC", "Abc", "\xFA\x5C", "\xED\x40"}),
              (Lines{"ABC", "Abc", "abc", "\xED\x40", "\xFA\x5C"}));
}

TEST(SortLinesTest, ShortListsStayAsTheyAre) {
    EXPECT_EQ(Sorted({}), Lines{});
    EXPECT_EQ(Sorted({"x"}), Lines{"x"});
}

// Lines from pieces that stress the order: case twins, ':' against digits,
// hyphens and apostrophes, kana of every kind, prolonged sound marks, kanji,
// code page duplicates, the bytes only Windows maps, undecodable bytes, and
// every few lines a long one.
Lines MixedLines(std::size_t count, unsigned seed) {
    // The pieces are joined as bytes, so a lone lead byte can pair with the piece after it: "\x82"
    // followed by "a" reads as the full-width letter "Ｂ".
    const std::vector<std::string> pieces = {"a",        "A",        "b",        "Z",        ":",        "0",
                                             "1",        "9",        " ",        "-",        "'",        Sjis("あ"),
                                             Sjis("ア"), Sjis("ァ"), Sjis("ｱ"),  Sjis("ば"), Sjis("ー"), Sjis("ｰ"),
                                             Sjis("表"), Sjis("予"), Sjis("日"), Sjis("ａ"), Sjis("Ａ"), "\xED\x40",
                                             "\xFA\x5C", "\x80",     "\xA0",     "\xFF",     "\x82",     "\x85\x40"};
    std::mt19937 random(seed);
    Lines lines;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t length = i % 50 == 0 ? 2000 : random() % 8;
        std::string line;
        for (std::size_t j = 0; j < length; ++j) line += pieces[random() % pieces.size()];
        lines.push_back(line);
    }
    return lines;
}

TEST(SortLinesTest, AgreesWithCompareLinesAndIgnoresTheInputOrder) {
    Lines lines = MixedLines(3000, 1);
    Lines sorted = Sorted(lines);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        int c = CompareLines(sorted[i - 1], sorted[i]);
        ASSERT_LE(c, 0) << i;
        // A tie in the collation must fall back to byte order. Equal bytes are allowed here
        // because the list can hold the same line twice.
        if (c == 0) {
            ASSERT_LE(sorted[i - 1], sorted[i]) << i;
        }
    }
    std::mt19937 random(2);
    // Only lines with identical bytes can tie completely, so each shuffle must sort to exactly the
    // same list.
    for (int round = 0; round < 3; ++round) {
        std::shuffle(lines.begin(), lines.end(), random);
        EXPECT_EQ(Sorted(lines), sorted);
    }
}

// The expected list is sorted before the threads start. Both threads then only read the shared
// lines, sort copies of their own and write to separate results, which are compared after both
// joins.
TEST(SortLinesTest, EachThreadSortsAlike) {
    Lines lines = MixedLines(2000, 3);
    Lines expected = Sorted(lines);
    Lines first, second;
    std::thread a([&] { first = Sorted(lines); });
    std::thread b([&] { second = Sorted(lines); });
    a.join();
    b.join();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

}  // namespace
}  // namespace zv::test
