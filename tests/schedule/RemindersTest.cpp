#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/texts/CodePage932.h"
#include "schedule/Reminders.h"
#include "tests/schedule/Utf8Texts.h"
#include "tests/support/RowName.h"
#include "tests/support/StringListOf.h"

namespace zv::test {
namespace {

using test::PrintTo;

// Wednesday 18 November 2026.
const TDateTime T = EncodeDate(2026, 11, 18);

std::string Plan(TDateTime day, int lead, const char* utf8) {
    return std::to_string(static_cast<long long>(day)) + ":" + std::to_string(lead) + ":" + Sjis(utf8) + ":";
}

// ---- which plans today announces ----

struct DueRow {
    const char* name;
    double dayOffset;  // the plan's day, from today
    int lead;
    bool announced;
    const char* title;  // when announced
};

class AnnouncedTodayTest : public ::testing::TestWithParam<DueRow> {};

TEST_P(AnnouncedTodayTest, FollowsTheLeadDays) {
    const DueRow& row = GetParam();
    const auto found = AnnouncementsOf(ListOf({Plan(T + row.dayOffset, row.lead, "会議")}), T);
    ASSERT_EQ(found.size(), row.announced ? 1u : 0u);
    if (!row.announced) return;
    EXPECT_EQ(found[0].Day, T + row.dayOffset);
    EXPECT_EQ(found[0].DaysLeft, row.dayOffset);
    EXPECT_EQ(AnnouncementTitle(found[0]), row.title);
    EXPECT_EQ(AnnouncementBody(found[0]), "会議");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AnnouncedTodayTest,
    ::testing::Values(DueRow{"Today", 0, 0, true, "今日 11月18日(水)"},
                      DueRow{"TodayWithLeadDays", 0, 5, true, "今日 11月18日(水)"},
                      DueRow{"TomorrowInsideItsLeadDay", 1, 1, true, "明日 11月19日(木)"},
                      DueRow{"TomorrowWithoutLeadDays", 1, 0, false, ""},
                      DueRow{"ThreeDaysAheadOnItsFirstLeadDay", 3, 3, true, "残り 3日 11月21日(土)"},
                      DueRow{"ThreeDaysAheadBeforeItsLeadDays", 3, 2, false, ""},
                      DueRow{"AcrossTheMonthAndWeek", 13, 20, true, "残り 13日 12月1日(火)"},
                      DueRow{"Yesterday", -1, 3, false, ""}, DueRow{"NegativeLeadDays", 0, -1, false, ""}),
    RowName{});

TEST(Announcements, OneAnnouncementPerDayListingItsPlansInPlanOrder) {
    const StringList plans = ListOf(
        {Plan(T + 2, 5, "c"), Plan(T, 0, "a"), "", Plan(T + 2, 2, "d"), Plan(T, 1, "b"), Plan(T + 1, 0, "not yet")});
    const auto found = AnnouncementsOf(plans, T);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(U(found[0].Plans), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(U(found[1].Plans), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(AnnouncementBody(found[1]), "c\nd");
    EXPECT_EQ(found[1].Lines, (std::vector<std::string>{Plan(T + 2, 5, "c"), Plan(T + 2, 2, "d")}));
}

TEST(Announcements, LinesAlreadyAnnouncedAndBrokenLinesArePassedOver) {
    const std::string done = Plan(T, 0, "done");
    const StringList plans = ListOf({done, "x:0:broken:", "1:zz:broken:", Plan(T, 0, "new")});
    const auto found = AnnouncementsOf(plans, T, {done});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(U(found[0].Plans), (std::vector<std::string>{"new"}));
}

TEST(Announcements, TextsComeOutAsUtf8WithWindowsCharacters) {
    // "①" and "～" exist only in the Windows code page.
    const auto found = AnnouncementsOf(ListOf({Plan(T, 0, "①～締切")}), T);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(AnnouncementBody(found[0]), "①～締切");
}

}  // namespace
}  // namespace zv::test
