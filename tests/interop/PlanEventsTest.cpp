// Plans written as events: stable bytes, and nothing but plans.

#include <gtest/gtest.h>

#include "interop/EventPlans.h"
#include "interop/PlanEvents.h"
#include "tests/interop/IcsSupport.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

TEST(PlanEvents, IdenticalLinesAreEventsOfTheirOwn) {
    const std::vector<std::string> lines = PlanLines({"2027-01-05:0:会議:", "2027-01-05:0:会議:"});
    const PlanExport done = ExportPlans(lines);
    EXPECT_EQ(done.Events, 2);
    EXPECT_NE(done.Calendar.find("UID:" + PlanEventUid(lines[0], 0) + "\r\n"), std::string::npos);
    EXPECT_NE(done.Calendar.find("UID:" + PlanEventUid(lines[0], 1) + "\r\n"), std::string::npos);
    EXPECT_NE(PlanEventUid(lines[0], 0), PlanEventUid(lines[0], 1));
}

TEST(PlanEvents, AnEventIsTheAllDayEventOfItsDayWithItsReminder) {
    const PlanExport done = ExportPlans(PlanLines({"2027-01-05:3:誕生日:"}));
    const std::string& ics = done.Calendar;
    EXPECT_EQ(ics.rfind("BEGIN:VCALENDAR\r\nPRODID:-//Zelvanto//Korvel//JA\r\nVERSION:2.0\r\n", 0), 0u) << ics;
    for (const char* line : {"DTSTART;VALUE=DATE:20270105\r\n", "DTEND;VALUE=DATE:20270106\r\n",
                             "DTSTAMP:20270105T000000Z\r\n", "SUMMARY:誕生日\r\n", "BEGIN:VALARM\r\n",
                             "ACTION:DISPLAY\r\n", "DESCRIPTION:誕生日\r\n", "TRIGGER:-P3D\r\n"}) {
        EXPECT_NE(ics.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(ExportPlans(PlanLines({"2027-01-05:0:会議:"})).Calendar.find("VALARM"), std::string::npos);
}

TEST(PlanEvents, TheFirstDayLeavesEarlierPlansOutAndKeepsTheUids) {
    const std::vector<std::string> lines =
        PlanLines({"2027-01-05:0:会議:", "2027-01-07:0:会議:", "2027-01-07:0:会議:"});
    const PlanExport all = ExportPlans(lines);
    const PlanExport later = ExportPlans(lines, EncodeDate(2027, 1, 6));
    EXPECT_EQ(later.Events, 2);
    EXPECT_EQ(later.BeforeFrom, 1);
    EXPECT_NE(later.Calendar.find(PlanEventUid(lines[2], 1)), std::string::npos);
    EXPECT_EQ(later.Calendar.find(PlanEventUid(lines[0], 0)), std::string::npos);
    EXPECT_NE(all.Calendar.find(PlanEventUid(lines[0], 0)), std::string::npos);
}

TEST(PlanEvents, LongTextsAreFoldedAndReadBack) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "長い";
    const std::vector<std::string> lines = PlanLines({"2027-01-05:2:" + text + ":"});
    const PlanExport done = ExportPlans(lines);
    std::size_t start = 0;
    while (start < done.Calendar.size()) {
        const std::size_t end = done.Calendar.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 75u);
        start = end + 2;
    }
    EXPECT_EQ(ReadEventPlans(done.Calendar, "x.ics", {PinnedToday(), 30}).Lines, lines);
}

struct LineRow {
    const char* name;
    std::string line;
};

const LineRow kNotPlans[] = {
    {"NoColon", "会議"},
    {"NoClosingColon", "46392:0:会議"},
    {"FieldAfterTheText", "46392:0:会議:x:"},
    {"TextAfterTheClosingColon", "46392:0:会議:x"},
    {"LeadNotANumber", "46392:x:会議:"},
    {"LeadEmpty", "46392::会議:"},
    {"NegativeLead", "46392:-1:会議:"},
    {"DayNotANumber", "x:0:会議:"},
    {"DaySigned", "+46392:0:会議:"},
    {"DayWithSpace", " 46392:0:会議:"},
    {"DayBeyondTheYear9999", "2958465:0:会議:"},
    {"TextNotCodePage932", "46392:0:\x81:"},
    {"Blank", ""},
};

class PlanEventsNotPlans : public ::testing::TestWithParam<LineRow> {};

TEST_P(PlanEventsNotPlans, AreSkippedAndCounted) {
    const PlanExport done = ExportPlans({Sjis("46392:0:会議:"), GetParam().line});
    EXPECT_EQ(done.Events, 1);
    EXPECT_EQ(done.NotPlanLines, 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, PlanEventsNotPlans, ::testing::ValuesIn(kNotPlans), RowName{});

}  // namespace
}  // namespace zv::test
