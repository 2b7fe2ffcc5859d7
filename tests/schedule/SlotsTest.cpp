#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "schedule/Slots.h"
#include "tests/schedule/BadLineRow.h"
#include "tests/schedule/Utf8Texts.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RowName.h"
#include "tests/support/StringListOf.h"

namespace zv::test {
namespace {

using test::PrintTo;


// The plan lines below spell this day as text, so the constant and those literals must change
// together.
constexpr TDateTime D = 38766;

std::vector<std::string> Texts(const StringList& list) { return U(list.Items()); }

// ---- CollectSlots: which plans a target day shows ----

struct DueRow {
    const char* name;
    std::string line;
    double offset;                   // target = D + offset
    std::vector<std::string> shown;  // UTF-8
};

class CollectSlotsDueTest : public ::testing::TestWithParam<DueRow> {};

TEST_P(CollectSlotsDueTest, BothSlotsWithSameTargetShowTheSame) {
    const DueRow& row = GetParam();
    StringList slot1, slot2;
    CollectSlots(ListOf({row.line}), D + row.offset, D + row.offset, slot1, slot2);
    EXPECT_EQ(Texts(slot1), row.shown);
    EXPECT_EQ(Texts(slot2), row.shown);
}

// A plan shows while the days left lie between 0 and its lead. With day 38766 and lead 3, offset
// -4 leaves 4 days and shows nothing, -3 counts 3 days, 0 drops the countdown and 1 is past. A
// lead of -1 matches no day, and an empty text still yields an entry.
INSTANTIATE_TEST_SUITE_P(
    Rows, CollectSlotsDueTest,
    ::testing::Values(DueRow{"Lead3_FourDaysBefore", "38766:3:abc:", -4, {}},
                      DueRow{"Lead3_ThreeDaysBefore", "38766:3:abc:", -3, {"abc 残り3日"}},
                      DueRow{"Lead3_TwoDaysBefore", "38766:3:abc:", -2, {"abc 残り2日"}},
                      DueRow{"Lead3_DayBefore", "38766:3:abc:", -1, {"abc 残り1日"}},
                      DueRow{"Lead3_OnTheDay", "38766:3:abc:", 0, {"abc"}},
                      DueRow{"Lead3_DayAfter", "38766:3:abc:", 1, {}},
                      DueRow{"Lead0_DayBefore", "38766:0:abc:", -1, {}},
                      DueRow{"Lead0_OnTheDay", "38766:0:abc:", 0, {"abc"}},
                      DueRow{"NegativeLead_OnTheDay", "38766:-1:abc:", 0, {}},
                      DueRow{"NegativeLead_DayAfter", "38766:-1:abc:", 1, {}},
                      DueRow{"JapaneseTextCountdown", "38766:2:" + Sjis("会議") + ":", -2, {"会議 残り2日"}},
                      DueRow{"DayWithLeadingSpaceReadsAsReal", " 38766:0:abc:", 0, {"abc"}},
                      DueRow{"DayWithPlusSignReadsAsReal", "+38766:0:abc:", 0, {"abc"}},
                      DueRow{"DayWithLeadingZeros", "0038766:1:abc:", -1, {"abc 残り1日"}},
                      DueRow{"EmptyText", "38766:0::", 0, {""}}),
    RowName{});

TEST(CollectSlotsTest, EachSlotKeepsPlanOrderForItsOwnTarget) {
    // The old entries must be gone afterwards, so both lists have to be emptied before they are
    // filled.
    StringList slot1 = ListOf({"stale"}), slot2 = ListOf({"stale"});
    // Plan b, on D + 1 with lead 1, counts down in slot 1 and is due in slot 2. Plan c has lead 0
    // and misses slot 1, a is past for slot 2, and d is past for both despite its lead.
    CollectSlots(ListOf({"38767:1:b:", "38766:0:a:", "38767:0:c:", "38765:5:d:"}), D, D + 1, slot1, slot2);
    EXPECT_EQ(Texts(slot1), (std::vector<std::string>{"b 残り1日", "a"}));
    EXPECT_EQ(Texts(slot2), (std::vector<std::string>{"b", "c"}));
}

TEST(CollectSlotsTest, BlankLinesArePassedOver) {
    StringList slot1, slot2;
    // Skipping applies to empty lines; a line holding a single space fails instead, as the
    // bad-line rows show.
    CollectSlots(ListOf({"", "38766:0:a:", "", "38767:0:b:", ""}), D, D + 1, slot1, slot2);
    EXPECT_EQ(Texts(slot1), std::vector<std::string>{"a"});
    EXPECT_EQ(Texts(slot2), std::vector<std::string>{"b"});
}

class CollectSlotsBadLineTest : public ::testing::TestWithParam<BadLineRow> {};

TEST_P(CollectSlotsBadLineTest, StopsThereKeepingEarlierTexts) {
    const BadLineRow& row = GetParam();
    StringList slot1, slot2;
    // The last plan is due on D, so it would appear in slot 1 if reading went on after the bad
    // line.
    const StringList plans = ListOf({"38766:0:a:", "38767:0:b:", row.line, "38766:0:c:"});
    EXPECT_EQ(MessageOf<ConversionError>([&] { CollectSlots(plans, D, D + 1, slot1, slot2); }), row.message);
    EXPECT_EQ(Texts(slot1), std::vector<std::string>{"a"});
    EXPECT_EQ(Texts(slot2), std::vector<std::string>{"b"});
}

// The messages show the order of checks: day as integer, lead as integer, then day as real. So
// $9776 passes the first and fails the last, but with lead x the lead is reported. A missing lead
// is read as empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, CollectSlotsBadLineTest,
    ::testing::Values(BadLineRow{"BadLead", "38766:x:c:", "'x' は整数ではありません"},
                      BadLineRow{"BadDay", "day:0:c:", "'day' は整数ではありません"},
                      BadLineRow{"PreviousEditionForm", "38766:c", "'c' は整数ではありません"},
                      BadLineRow{"DigitsOnly", "38766", "'' は整数ではありません"},
                      BadLineRow{"SpacesOnly", " ", "' ' は整数ではありません"},
                      BadLineRow{"HexDayIsNoReal", "$9776:0:c:", "'$9776' は浮動小数点数ではありません"},
                      BadLineRow{"ZeroXHexDayIsNoReal", "0x9776:0:c:", "'0x9776' は浮動小数点数ではありません"},
                      BadLineRow{"BadLeadReportedBeforeHexDay", "$9776:x:c:", "'x' は整数ではありません"}),
    RowName{});

// A list long enough to be looked through in parts side by side gives what
// a walk over its lines one by one gives, up to a bad line and its error,
// from the list and from the file's bytes alike.
struct LongListRow {
    const char* name;
    std::size_t badAt;  // no bad line when past the end
};

class CollectSlotsLongListTest : public ::testing::TestWithParam<LongListRow> {};

TEST_P(CollectSlotsLongListTest, GivesWhatOneWalkGives) {
    constexpr std::size_t kLines = 240000;
    StringList plans;
    for (std::size_t i = 0; i < kLines; ++i) {
        if (i == GetParam().badAt)
            plans.Add("38766:x:bad:");
        else if (i % 9973 == 0)  // due, in every part, some read as reals
            plans.Add((i % 2 ? " 38766:" : "38767:") + std::to_string(i % 3) + ":due " + std::to_string(i) + ":");
        else
            plans.Add(std::to_string(30000 + i % 5000) + ":" + std::to_string(i % 40) + ":not due:");
    }
    StringList one1, one2;
    std::optional<std::string> error;
    for (const std::string& line : plans.Items()) {
        StringList part1, part2;
        try {
            CollectSlots(ListOf({line}), D, D + 1, part1, part2);
        } catch (const ConversionError& e) {
            error = e.what();
        }
        for (const std::string& text : part1.Items()) one1.Add(text);
        for (const std::string& text : part2.Items()) one2.Add(text);
        if (error) break;
    }
    if (!error) {
        ASSERT_GT(one1.Count() + one2.Count(), 20) << "due lines in every part";
    }

    const auto check = [&](const std::function<void(StringList&, StringList&)>& collect, const char* how) {
        SCOPED_TRACE(how);
        StringList slot1 = ListOf({"stale"}), slot2;
        if (error)
            EXPECT_EQ(MessageOf<ConversionError>([&] { collect(slot1, slot2); }), *error);
        else
            collect(slot1, slot2);
        EXPECT_EQ(slot1.Items(), one1.Items());
        EXPECT_EQ(slot2.Items(), one2.Items());
    };
    check([&](StringList& a, StringList& b) { CollectSlots(plans, D, D + 1, a, b); }, "list");
    const std::string bytes = JoinLines(plans.Items());
    check([&](StringList& a, StringList& b) { CollectSlotsOfText(bytes, D, D + 1, a, b); }, "bytes");
}

INSTANTIATE_TEST_SUITE_P(Rows, CollectSlotsLongListTest,
                         ::testing::Values(LongListRow{"NoBadLine", ~std::size_t{0}},
                                           LongListRow{"BadLineInALaterPart", 170001}, LongListRow{"BadLineFirst", 0}),
                         RowName{});

// ---- ShowSlot and CycleSlot ----

struct Step {
    std::string caption;
    bool bold;
    std::int32_t index;
};

void Expect(const SlotDisplay& label, std::int32_t index, const Step& step, int stepNumber) {
    SCOPED_TRACE("step " + std::to_string(stepNumber));
    EXPECT_EQ(U(label.Caption), step.caption);
    EXPECT_EQ(label.Bold, step.bold);
    EXPECT_EQ(index, step.index);
}

struct CycleRow {
    const char* name;
    std::vector<std::string> texts;
    SlotDisplay before;
    std::vector<Step> steps;  // after ShowSlot, then after each CycleSlot
};

class SlotCycleTest : public ::testing::TestWithParam<CycleRow> {};

TEST_P(SlotCycleTest, ShowThenClicks) {
    const CycleRow& row = GetParam();
    const StringList texts = ListOf(row.texts);
    SlotDisplay label = row.before;
    // Beyond the end of each row's texts, so step 0 passes only if ShowSlot resets it.
    std::int32_t index = 7;
    ShowSlot(texts, index, label);
    Expect(label, index, row.steps[0], 0);
    for (std::size_t i = 1; i < row.steps.size(); ++i) {
        CycleSlot(texts, index, label);
        Expect(label, index, row.steps[i], static_cast<int>(i));
    }
}

// An array rather than rows built inside Values: GCC 12 takes the labels of
// such temporary rows for uninitialised strings.
const CycleRow kCycleRows[] = {
    {"ThreeTextsBoldUntilWrap",
     {"a", "b", "c"},
     {"", false},
     {{"a", true, 0}, {"b", true, 1}, {"c", true, 2}, {"a", false, 0}, {"b", false, 1}}},
    {"OneTextNeverBold", {"a"}, {"old", true}, {{"a", false, 0}, {"a", false, 0}}},
    {"EmptyClearsCaptionKeepsStyle", {}, {"old", true}, {{"", true, 0}, {"", true, 0}}},
};

// With three texts the label stays bold through a, b and c, turns plain when the index wraps from
// 2 to 0, and stays plain on later clicks. One text is plain from the start. No texts clear the
// caption and set the index to 0 but keep the bold flag.
INSTANTIATE_TEST_SUITE_P(Rows, SlotCycleTest, ::testing::ValuesIn(kCycleRows), RowName{});

TEST(SlotCycleTest, ClickOnEmptySlotChangesNothing) {
    SlotDisplay label{"kept", true};
    // No text has this index in an empty list, yet it must come back as it was and not wrap to 0.
    std::int32_t index = 3;
    CycleSlot(StringList(), index, label);
    EXPECT_EQ(label.Caption, "kept");
    EXPECT_TRUE(label.Bold);
    EXPECT_EQ(index, 3);
}

// ---- SlotCaption ----

struct CaptionRow {
    const char* name;
    std::int32_t offset;
    std::string caption;
};

class SlotCaptionTest : public ::testing::TestWithParam<CaptionRow> {};

TEST_P(SlotCaptionTest, NamesTheOffset) { EXPECT_EQ(U(SlotCaption(GetParam().offset)), GetParam().caption); }

// Offsets from -1 to 2 have words of their own and the others are counted, so 2 is a word but -2 a
// count. The lowest offset needs 2147483648 in its text, one more than std::int32_t holds, so
// negating it in 32 bits would overflow.
INSTANTIATE_TEST_SUITE_P(
    Rows, SlotCaptionTest,
    ::testing::Values(CaptionRow{"Today", 0, "今日の予定"}, CaptionRow{"Tomorrow", 1, "明日の予定"},
                      CaptionRow{"DayAfterTomorrow", 2, "明後日の予定"}, CaptionRow{"Yesterday", -1, "昨日の予定"},
                      CaptionRow{"ThreeAhead", 3, "3日後の予定"}, CaptionRow{"HundredAhead", 100, "100日後の予定"},
                      CaptionRow{"TwoBack", -2, "2日前の予定"}, CaptionRow{"HundredBack", -100, "100日前の予定"},
                      CaptionRow{"LowestOffset", -2147483647 - 1, "2147483648日前の予定"}),
    RowName{});

}  // namespace
}  // namespace zv::test
