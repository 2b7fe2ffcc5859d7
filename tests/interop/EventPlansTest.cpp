// Events written by hand, as other calendars write them, read as plans.

#include <gtest/gtest.h>

#include <algorithm>

#include "interop/EventPlans.h"
#include "tests/interop/IcsSupport.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

struct EventRow {
    const char* name;
    std::string body;  // the calendar's lines
    std::vector<std::string> plans;
    std::int64_t EventPlans::*skipped = nullptr;  // the one count that must be 1
};

std::string Event(const std::string& lines) { return "BEGIN:VEVENT\nUID:x@test\n" + lines + "\nEND:VEVENT"; }

const char* kBerlinZone =
    "BEGIN:VTIMEZONE\nTZID:W. Europe Standard Time\n"
    "BEGIN:STANDARD\nDTSTART:16010101T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\n"
    "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\nEND:VTIMEZONE\n";

// A summary long enough to be folded, cut inside a character as RFC 5545
// allows (octets, not characters).
std::string FoldedSummary() {
    std::string line = "SUMMARY:";
    for (int i = 0; i < 30; ++i) line += "長";
    std::string folded;
    for (std::size_t at = 0; at < line.size(); at += 74) {
        if (at > 0) folded += "\n ";
        folded += line.substr(at, 74);
    }
    return folded;
}

std::string Thirty(const std::string& ch) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += ch;
    return text;
}

std::vector<EventRow> Rows() {
    return {
        {"AllDay",
         Event("DTSTART;VALUE=DATE:20270105\nDTEND;VALUE=DATE:20270106\nSUMMARY:会議"),
         {"2027-01-05:0:会議:"}},
        {"AllDayWithoutEnd", Event("DTSTART;VALUE=DATE:20270105\nSUMMARY:会議"), {"2027-01-05:0:会議:"}},
        {"AllDayDuration",
         Event("DTSTART;VALUE=DATE:20270105\nDURATION:P2D\nSUMMARY:旅行"),
         {"2027-01-05:0:旅行:", "2027-01-06:0:旅行:"}},
        {"MultiDayLeadOnFirst",
         Event("DTSTART;VALUE=DATE:20270110\nDTEND;VALUE=DATE:20270113\nSUMMARY:合宿\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:合宿\nTRIGGER:-P1D\nEND:VALARM"),
         {"2027-01-10:1:合宿:", "2027-01-11:0:合宿:", "2027-01-12:0:合宿:"}},
        {"MultiDayStartedBeforeKept",
         Event("DTSTART;VALUE=DATE:20261130\nDTEND;VALUE=DATE:20261204\nSUMMARY:出張"),
         {"2026-12-02:0:出張:", "2026-12-03:0:出張:"}},
        {"TokyoTime",
         Event("DTSTART;TZID=Asia/Tokyo:20270105T090500\nDTEND;TZID=Asia/Tokyo:20270105T100000\n"
               "SUMMARY:会議"),
         {"2027-01-05:0:会議 9時05分:"}},
        {"UtcTimeIsNextDayInTokyo", Event("DTSTART:20270110T233000Z\nSUMMARY:電話"), {"2027-01-11:0:電話 8時30分:"}},
        {"FloatingTime", Event("DTSTART:20270105T140000\nSUMMARY:歯医者"), {"2027-01-05:0:歯医者 14時00分:"}},
        {"WindowsZoneDescribed",
         std::string(kBerlinZone) + Event("DTSTART;TZID=W. Europe Standard Time:20270110T233000\nSUMMARY:Call"),
         {"2027-01-11:0:Call 7時30分:"}},
        {"WindowsZoneNamedOnly",
         Event("DTSTART;TZID=Pacific Standard Time:20270110T080000\nSUMMARY:Call"),
         {"2027-01-11:0:Call 1時00分:"}},
        {"PrefixedZoneName",
         Event("DTSTART;TZID=/mozilla.org/20050126_1/Asia/Tokyo:20270105T090000\nSUMMARY:朝"),
         {"2027-01-05:0:朝 9時00分:"}},
        {"UnknownZone", Event("DTSTART;TZID=Mars/Olympus:20270105T090000\nSUMMARY:朝"), {}, &EventPlans::UnknownZone},
        {"DaylightSavingBegins",
         Event("DTSTART;TZID=America/New_York:20270313T090000\nRRULE:FREQ=DAILY;COUNT=2\nSUMMARY:朝会"),
         {"2027-03-13:0:朝会 23時00分:", "2027-03-14:0:朝会 22時00分:"}},
        {"SkippedHourOfDaylightSaving",
         Event("DTSTART;TZID=America/New_York:20270314T033000\nSUMMARY:朝会"),
         {"2027-03-14:0:朝会 16時30分:"}},
        {"DaylightSavingEnds",
         Event("DTSTART;TZID=Europe/Berlin:20271030T120000\nRRULE:FREQ=DAILY;COUNT=2\nSUMMARY:昼"),
         {"2027-10-30:0:昼 19時00分:", "2027-10-31:0:昼 20時00分:"}},
        {"YearlyBirthdayWithExdateAndOverride",
         Event("DTSTART;VALUE=DATE:19900520\nDTEND;VALUE=DATE:19900521\nRRULE:FREQ=YEARLY\n"
               "EXDATE;VALUE=DATE:20270520\nSUMMARY:誕生日\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:誕生日\nTRIGGER:-PT15H\nEND:VALARM") +
             "\n" +
             Event("RECURRENCE-ID;VALUE=DATE:20280520\nDTSTART;VALUE=DATE:20280521\nDTEND;VALUE=DATE:20280522\n"
                   "SUMMARY:誕生会"),
         {"2028-05-21:0:誕生会:"}},
        {"YearlyAcrossTheWindow",
         Event("DTSTART;VALUE=DATE:20001225\nRRULE:FREQ=YEARLY\nSUMMARY:クリスマス\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P1D\nEND:VALARM"),
         {"2026-12-25:1:クリスマス:", "2027-12-25:1:クリスマス:", "2028-12-25:1:クリスマス:"}},
        {"DailyEndedAfterFirstDayKept",
         Event("DTSTART;VALUE=DATE:19800101\nRRULE:FREQ=DAILY;UNTIL=20261204\nSUMMARY:古い"),
         {"2026-12-02:0:古い:", "2026-12-03:0:古い:", "2026-12-04:0:古い:"}},
        {"ForeverStopsTwoYearsAhead",
         Event("DTSTART;VALUE=DATE:20281230\nRRULE:FREQ=DAILY\nSUMMARY:毎日"),
         {"2028-12-30:0:毎日:", "2028-12-31:0:毎日:"}},
        {"TimedExdate",
         Event("DTSTART;TZID=Asia/Tokyo:20270104T180000\nRRULE:FREQ=WEEKLY;COUNT=3\n"
               "EXDATE;TZID=Asia/Tokyo:20270111T180000\nSUMMARY:練習"),
         {"2027-01-04:0:練習 18時00分:", "2027-01-18:0:練習 18時00分:"}},
        {"RdateAdds",
         Event("DTSTART;VALUE=DATE:20270104\nRDATE;VALUE=DATE:20270201,20270301\nSUMMARY:検診"),
         {"2027-01-04:0:検診:", "2027-02-01:0:検診:", "2027-03-01:0:検診:"}},
        {"ReminderSameDay",
         Event("DTSTART;TZID=Asia/Tokyo:20270110T090000\nSUMMARY:会議\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM"),
         {"2027-01-10:0:会議 9時00分:"}},
        {"ReminderPreviousEvening",
         Event("DTSTART;TZID=Asia/Tokyo:20270110T080000\nSUMMARY:会議\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT10H\nEND:VALARM"),
         {"2027-01-10:1:会議 8時00分:"}},
        {"AllDayReminder36Hours",
         Event("DTSTART;VALUE=DATE:20270110\nSUMMARY:締切\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT36H\nEND:VALARM"),
         {"2027-01-10:2:締切:"}},
        {"ReminderBeyondTheDialog",
         Event("DTSTART;VALUE=DATE:20270110\nSUMMARY:締切\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P200D\nEND:VALARM"),
         {"2027-01-10:100:締切:"}},
        {"FirstReminderBeforeTheStartCounts",
         Event("DTSTART;VALUE=DATE:20270110\nSUMMARY:締切\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:PT0S\nEND:VALARM\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;RELATED=END:PT0S\nEND:VALARM\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P2D\nEND:VALARM\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P5D\nEND:VALARM"),
         {"2027-01-10:2:締切:"}},
        {"ReminderFromTheEnd",
         Event("DTSTART;VALUE=DATE:20270110\nDTEND;VALUE=DATE:20270113\nSUMMARY:展示\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;RELATED=END:-P4D\nEND:VALARM"),
         {"2027-01-10:1:展示:", "2027-01-11:0:展示:", "2027-01-12:0:展示:"}},
        {"ReminderAtAFixedTime",
         Event("DTSTART;TZID=Asia/Tokyo:20270110T090000\nSUMMARY:会議\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20270107T000000Z\nEND:VALARM"),
         {"2027-01-10:3:会議 9時00分:"}},
        {"RepeatingReminderAtAFixedTime",
         Event("DTSTART;TZID=Asia/Tokyo:20270104T090000\nRRULE:FREQ=WEEKLY;COUNT=2\nSUMMARY:定例\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20270102T000000Z\nEND:VALARM"),
         {"2027-01-04:2:定例 9時00分:", "2027-01-11:2:定例 9時00分:"}},
        {"ColonAndBreaks",
         Event("DTSTART;VALUE=DATE:20270105\nSUMMARY:Re: 会議\\n資料\\, 持参"),
         {"2027-01-05:0:Re： 会議 資料, 持参:"}},
        {"EmojiAndMissingCharacters",
         Event("DTSTART;VALUE=DATE:20270105\nSUMMARY:乾杯🍺 ☀️晴れ 한국"),
         {"2027-01-05:0:乾杯〓 〓晴れ 〓〓:"}},
        {"WaveDashOfOtherSystems",
         Event("DTSTART;VALUE=DATE:20270105\nSUMMARY:9時〜17時"),
         {"2027-01-05:0:9時～17時:"}},
        {"EmptySummary", Event("DTSTART;VALUE=DATE:20270105\nSUMMARY:"), {"2027-01-05:0:（無題）:"}},
        {"NoSummary", Event("DTSTART;VALUE=DATE:20270105"), {"2027-01-05:0:（無題）:"}},
        {"FoldedLongLine",
         Event("DTSTART;VALUE=DATE:20270105\n" + FoldedSummary()),
         {"2027-01-05:0:" + Thirty("長") + ":"}},
        {"Cancelled", Event("DTSTART;VALUE=DATE:20270105\nSTATUS:CANCELLED\nSUMMARY:中止"), {}, &EventPlans::Cancelled},
        {"Task",
         "BEGIN:VTODO\nUID:t@test\nDTSTART;VALUE=DATE:20270105\nSUMMARY:買い物\nEND:VTODO",
         {},
         &EventPlans::Tasks},
        {"Journal",
         "BEGIN:VJOURNAL\nUID:j@test\nDTSTART;VALUE=DATE:20270105\nSUMMARY:日記\nEND:VJOURNAL",
         {},
         &EventPlans::Journals},
        {"OlderThanKept", Event("DTSTART;VALUE=DATE:20261101\nSUMMARY:昔"), {}, &EventPlans::Past},
        {"NoStart", Event("SUMMARY:いつか"), {}, &EventPlans::NoStart},
        {"StartThatIsNoDate", Event("DTSTART:tomorrow\nSUMMARY:いつか"), {}, &EventPlans::NoStart},
    };
}

class EventPlansTest : public ::testing::TestWithParam<EventRow> {};

TEST_P(EventPlansTest, GivesThePlansADesktopCalendarShows) {
    const EventRow& row = GetParam();
    const EventPlans read = ReadEventPlans(Calendar(row.body), "test.ics", {PinnedToday(), 30});
    std::vector<std::string> got = read.Lines, want = PlanLines(row.plans);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(read.Skipped(), row.skipped ? 1 : 0);
    if (row.skipped) {
        EXPECT_EQ(read.*row.skipped, 1);
    }
    EXPECT_EQ(read.Events, row.plans.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Events, EventPlansTest, ::testing::ValuesIn(Rows()), RowName{});

TEST(EventPlansZone, TimedEventsFollowTheUsersZone) {
    // The same instant is another day and hour for a user in New York.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    const EventPlans read =
        ReadEventPlans(Calendar(Event("DTSTART:20270110T023000Z\nSUMMARY:電話")), "test.ics", {PinnedToday(), 30});
    setenv("TZ", saved.c_str(), 1);
    tzset();
    EXPECT_EQ(read.Lines, PlanLines({"2027-01-09:0:電話 21時30分:"}));
}

TEST(EventPlansLimits, ARuleRepeatingEveryMinuteIsCut) {
    const EventPlans read =
        ReadEventPlans(Calendar(Event("DTSTART;TZID=Asia/Tokyo:20270105T090000\nRRULE:FREQ=MINUTELY\nSUMMARY:毎分")),
                       "test.ics", {PinnedToday(), 30});
    EXPECT_EQ(static_cast<std::int64_t>(read.Lines.size()), kMaxLinesPerEvent);
    EXPECT_EQ(read.Truncated, 1);
    EXPECT_EQ(read.Events, 1);
}

}  // namespace
}  // namespace zv::test
