// Two machines (two base folders) syncing one calendar in turns, and the
// server's events that give several plan lines.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "interop/PlanFolderTransfer.h"
#include "interop/SyncStatus.h"
#include "platform/texts/Files.h"
#include "tests/support/RowName.h"
#include "tests/sync/SyncSupport.h"

namespace zv::test {
namespace {

using Result = SyncOutcome::Result;

class SyncTwoFolders : public ServerTest {
protected:
    // A round of one folder, then both agree with the server if the other
    // has had its round since its last change.
    // onePerLine: only Korvel's own events, each of one line.
    void Round(const TempFolder& folder, bool onePerLine = true) {
        const SyncOutcome outcome = RunRound(folder.Dir(), server.Calendar());
        ASSERT_EQ(outcome.Kind, Result::Done) << outcome.Message.toStdString();
        EXPECT_EQ(PlanLines(folder.Dir()), ServerLines(server));
        if (onePerLine) {
            EXPECT_EQ(server.EventFiles().size(), PlanLines(folder.Dir()).size()) << "one event per plan line";
        }
    }
    void BothRounds() {
        ASSERT_NO_FATAL_FAILURE(Round(first));
        ASSERT_NO_FATAL_FAILURE(Round(second));
        ASSERT_NO_FATAL_FAILURE(Round(first));
        EXPECT_EQ(PlanLines(first.Dir()), PlanLines(second.Dir()));
    }

    TempFolder first, second;
};

TEST_F(SyncTwoFolders, AddRewriteAndDeleteInTurns) {
    WritePlans(first.Dir(), {Plan(0, "a"), Plan(1, "b")});
    WritePlans(second.Dir(), {Plan(1, "b"), Plan(2, "c")});  // b on both before the first sync
    ASSERT_NO_FATAL_FAILURE(BothRounds());
    EXPECT_EQ(PlanLines(first.Dir()), Sorted({Plan(0, "a"), Plan(1, "b"), Plan(2, "c")}));

    WritePlans(second.Dir(), {Plan(0, "a2"), Plan(1, "b"), Plan(2, "c"), Plan(3, "d")});
    ASSERT_NO_FATAL_FAILURE(BothRounds());
    EXPECT_EQ(PlanLines(first.Dir()), Sorted({Plan(0, "a2"), Plan(1, "b"), Plan(2, "c"), Plan(3, "d")}));

    WritePlans(first.Dir(), {Plan(0, "a2"), Plan(2, "c3"), Plan(3, "d")});
    ASSERT_NO_FATAL_FAILURE(BothRounds());
    EXPECT_EQ(PlanLines(second.Dir()), Sorted({Plan(0, "a2"), Plan(2, "c3"), Plan(3, "d")}));

    // Both rewrite the same plan between rounds: both versions stay.
    WritePlans(first.Dir(), {Plan(0, "a-first"), Plan(2, "c3"), Plan(3, "d")});
    WritePlans(second.Dir(), {Plan(0, "a-second"), Plan(2, "c3"), Plan(3, "d")});
    ASSERT_NO_FATAL_FAILURE(BothRounds());
    EXPECT_EQ(PlanLines(second.Dir()), Sorted({Plan(0, "a-first"), Plan(0, "a-second"), Plan(2, "c3"), Plan(3, "d")}));
}

// Server events of several lines keep their form when one line goes or is
// rewritten in Korvel.
class SyncSeveralLines : public SyncTwoFolders {
protected:
    std::string Body() const { return server.EventBodies().at(0); }
    // The lines of a first round in first that Plan.txt, holding only
    // other, gets of the series body put on the server.
    std::vector<std::string> Shown(const std::string& body, const std::string& other) {
        EXPECT_EQ(server.Put("series.ics", body), 201);
        WritePlans(first.Dir(), {other});
        const SyncOutcome outcome = RunRound(first.Dir(), server.Calendar());
        EXPECT_EQ(outcome.Kind, Result::Done) << outcome.Message.toStdString();
        std::vector<std::string> shown = PlanLines(first.Dir());
        shown.erase(std::remove(shown.begin(), shown.end(), other), shown.end());
        return shown;
    }
    std::string BodyOf(const std::string& uid) const {
        for (const std::string& text : server.EventBodies())
            if (EventUidOf(text) == uid) return text;
        return {};
    }
};

TEST_F(SyncSeveralLines, ADeletedOccurrenceBecomesAnExdate) {
    ASSERT_EQ(server.Put("daily.ics", EventBody("daily", 2026, 11, 20, "walk", "RRULE:FREQ=DAILY;COUNT=3\r\n")), 201);
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    ASSERT_EQ(PlanLines(first.Dir()), Sorted({Plan(2, "walk"), Plan(3, "walk"), Plan(4, "walk")}));
    WritePlans(first.Dir(), {Plan(2, "walk"), Plan(4, "walk")});
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    EXPECT_EQ(server.EventFiles().size(), 1u);
    EXPECT_NE(Body().find("EXDATE;VALUE=DATE:20261121"), std::string::npos) << Body();
    EXPECT_NE(Body().find("RRULE:FREQ=DAILY;COUNT=3"), std::string::npos);
    EXPECT_EQ(RunRound(first.Dir(), server.Calendar()).Sent, 0);
}

TEST_F(SyncSeveralLines, ARewrittenOccurrenceIsOverridden) {
    ASSERT_EQ(server.Put("daily.ics", EventBody("daily", 2026, 11, 20, "walk", "RRULE:FREQ=DAILY;COUNT=3\r\n")), 201);
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    WritePlans(first.Dir(), {Plan(2, "walk"), Plan(3, "run"), Plan(4, "walk")});
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    EXPECT_NE(Body().find("RECURRENCE-ID;VALUE=DATE:20261121"), std::string::npos) << Body();
    ASSERT_NO_FATAL_FAILURE(Round(second, false));
    EXPECT_EQ(PlanLines(second.Dir()), Sorted({Plan(2, "walk"), Plan(3, "run"), Plan(4, "walk")}));
}

TEST_F(SyncSeveralLines, ASpanLosesADayAtItsEnd) {
    ASSERT_EQ(server.Put("trip.ics", EventBody("trip", 2026, 11, 20, "trip", "DTEND;VALUE=DATE:20261123\r\n")), 201);
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    ASSERT_EQ(PlanLines(first.Dir()), Sorted({Plan(2, "trip"), Plan(3, "trip"), Plan(4, "trip")}));
    WritePlans(first.Dir(), {Plan(3, "trip"), Plan(4, "trip")});
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    EXPECT_NE(Body().find("DTSTART;VALUE=DATE:20261121"), std::string::npos) << Body();
}

TEST_F(SyncSeveralLines, ASpanKeepsADayTakenFromItsMiddle) {
    ASSERT_EQ(server.Put("trip.ics", EventBody("trip", 2026, 11, 20, "trip", "DTEND;VALUE=DATE:20261123\r\n")), 201);
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    const std::string before = Body();
    WritePlans(first.Dir(), {Plan(2, "trip"), Plan(4, "trip")});
    const SyncOutcome outcome = RunRound(first.Dir(), server.Calendar());
    EXPECT_EQ(outcome.Kind, Result::Done);
    EXPECT_EQ(Body(), before);
    EXPECT_EQ(PlanLines(first.Dir()), Sorted({Plan(2, "trip"), Plan(4, "trip")}));
    const SyncOutcome again = RunRound(first.Dir(), server.Calendar());
    EXPECT_EQ(again.Sent + again.Refused + again.LocalChanges, 0) << "nothing sent or taken again";
}

TEST_F(SyncSeveralLines, ARewrittenDayOfASpanGoesUpAsAPlanOfItsOwn) {
    ASSERT_EQ(server.Put("trip.ics", EventBody("trip", 2026, 11, 20, "trip", "DTEND;VALUE=DATE:20261123\r\n")), 201);
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    const std::vector<std::string> now{Plan(2, "trip"), Plan(3, "trip"), Plan(4, "trip home")};
    WritePlans(first.Dir(), now);
    ASSERT_EQ(RunRound(first.Dir(), server.Calendar()).Kind, Result::Done);
    const std::vector<std::string> server1 = ServerLines(server);
    EXPECT_NE(std::find(server1.begin(), server1.end(), Plan(4, "trip home")), server1.end());
    // Its old day is then the span's last one gone: the next round shortens it.
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    EXPECT_EQ(PlanLines(first.Dir()), Sorted(now));
    EXPECT_EQ(server.EventFiles().size(), 2u);
    ASSERT_NO_FATAL_FAILURE(Round(second, false));
    EXPECT_EQ(PlanLines(second.Dir()), Sorted(now));
}

// A span of 20 to 24 November that lost its middle day in Korvel, then
// more of its days: it shortens past the middle day once that is an end,
// and is deleted only when none of its days is left.
struct SpanRow {
    const char* name;
    std::vector<int> kept;    // its days left in Plan.txt, as offsets from today
    std::vector<int> server;  // its days the server holds then
};
using test::PrintTo;

class SpanWithoutItsMiddle : public SyncSeveralLines, public ::testing::WithParamInterface<SpanRow> {};

TEST_P(SpanWithoutItsMiddle, LosesOnlyWhatPlanTxtLost) {
    const SpanRow& row = GetParam();
    const std::string other = Plan(0, "other");
    const auto lines = [&](const std::vector<int>& days) {
        std::vector<std::string> out{other};
        for (int day : days) out.push_back(Plan(day, "trip"));
        return Sorted(out);
    };
    ASSERT_EQ(server.Put("trip.ics", EventBody("trip", 2026, 11, 20, "trip", "DTEND;VALUE=DATE:20261125\r\n")), 201);
    WritePlans(first.Dir(), {other});
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    ASSERT_EQ(PlanLines(first.Dir()), lines({2, 3, 4, 5, 6}));

    WritePlans(first.Dir(), lines({2, 3, 5, 6}));
    ASSERT_EQ(RunRound(first.Dir(), server.Calendar()).Kind, Result::Done);
    EXPECT_EQ(ServerLines(server), lines({2, 3, 4, 5, 6})) << "a middle day has no form on the server";

    WritePlans(first.Dir(), lines(row.kept));
    const SyncOutcome outcome = RunRound(first.Dir(), server.Calendar());
    ASSERT_EQ(outcome.Kind, Result::Done) << outcome.Message.toStdString();
    EXPECT_EQ(PlanLines(first.Dir()), lines(row.kept));
    EXPECT_EQ(ServerLines(server), lines(row.server));
    EXPECT_EQ(server.EventFiles().size(), row.server.empty() ? 1u : 2u);
    EXPECT_EQ(RunRound(first.Dir(), server.Calendar()).Sent, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, SpanWithoutItsMiddle,
                         ::testing::Values(SpanRow{"ItsLastDaysGo", {2, 3}, {2, 3}},
                                           SpanRow{"ItsFirstDaysGo", {5, 6}, {5, 6}},
                                           SpanRow{"AnotherMiddleDayGoes", {2, 6}, {2, 3, 4, 5, 6}},
                                           SpanRow{"EveryDayGoes", {}, {}}),
                         RowName{});


// A server event of several lines whose every line Korvel shows is deleted
// there: it goes whole only when those were all it had; otherwise what
// Korvel never showed stays on the server.
struct AllShownGoneRow {
    const char* name;
    int year, month, day;  // its start (Korvel keeps from 30 days before today)
    const char* extra;
    bool kept;  // the event stays on the server
};

class AllShownGone : public SyncSeveralLines, public ::testing::WithParamInterface<AllShownGoneRow> {};

TEST_P(AllShownGone, TakeOnlyWhatKorvelShowed) {
    const AllShownGoneRow& row = GetParam();
    const std::string other = Plan(0, "other");
    const std::string body = EventBody("series", row.year, row.month, row.day, "walk", row.extra);
    const std::vector<std::string> shown = Shown(body, other);
    ASSERT_GT(shown.size(), 1u);

    WritePlans(first.Dir(), {other});
    const SyncOutcome outcome = RunRound(first.Dir(), server.Calendar());
    ASSERT_EQ(outcome.Kind, Result::Done) << outcome.Message.toStdString();
    EXPECT_EQ(PlanLines(first.Dir()), std::vector<std::string>{other});
    ASSERT_EQ(server.EventFiles().size(), row.kept ? 2u : 1u);
    if (row.kept) {
        // Every occurrence Korvel did not show is still there, none it did.
        const std::vector<std::string> whole = Sorted(ReadWholeEventPlans(body, "before").Lines);
        std::vector<std::string> unseen;
        std::set_difference(whole.begin(), whole.end(), shown.begin(), shown.end(), std::back_inserter(unseen));
        ASSERT_FALSE(unseen.empty());
        const std::string after = BodyOf("series");
        const std::vector<std::string> now = Sorted(ReadWholeEventPlans(after, "after").Lines);
        EXPECT_TRUE(std::includes(now.begin(), now.end(), unseen.begin(), unseen.end())) << after;
        for (const std::string& line : shown) EXPECT_EQ(std::find(now.begin(), now.end(), line), now.end()) << line;
    }
    ASSERT_NO_FATAL_FAILURE(Round(second, false));
    EXPECT_EQ(PlanLines(second.Dir()), std::vector<std::string>{other});
    const SyncOutcome again = RunRound(first.Dir(), server.Calendar());
    EXPECT_EQ(again.Sent + again.Refused + again.LocalChanges, 0) << "nothing sent or taken again";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AllShownGone,
    ::testing::Values(
        AllShownGoneRow{"ARuleWithoutEnd", 2026, 11, 20, "RRULE:FREQ=WEEKLY\r\n", true},
        AllShownGoneRow{"ARulePastTheDaysTaken", 2026, 11, 20, "RRULE:FREQ=MONTHLY;COUNT=30\r\n", true},
        AllShownGoneRow{"ARuleBegunBeforeTheFirstDayKept", 2026, 10, 1, "RRULE:FREQ=DAILY;COUNT=25\r\n", true},
        AllShownGoneRow{"ASpanBegunBeforeTheFirstDayKept", 2026, 10, 15, "DTEND;VALUE=DATE:20261022\r\n", true},
        AllShownGoneRow{"ARuleWhollyShown", 2026, 11, 20, "RRULE:FREQ=DAILY;COUNT=3\r\n", false}),
    RowName{});

TEST_F(SyncSeveralLines, AStatusOfTheFirstFormatHasASeriesReadAgain) {
    const std::string other = Plan(0, "other");
    ASSERT_EQ(server.Put("yearly.ics", EventBody("yearly", 2027, 12, 1, "walk", "RRULE:FREQ=YEARLY\r\n")), 201);
    WritePlans(first.Dir(), {other});
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    ASSERT_EQ(PlanLines(first.Dir()).size(), 2u);
    // As the first format wrote it: nothing said of what an event holds
    // beyond its lines.
    const std::string path = first.Dir() + kSyncStatusFileName;
    QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(ReadWholeFile(path))).object();
    QJsonArray items;
    for (const QJsonValue& value : root.value("items").toArray()) {
        QJsonObject item = value.toObject();
        item.remove("partial");
        item.remove("cutAt");
        items.append(item);
    }
    root["items"] = items;
    root["format"] = 1;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << QJsonDocument(root).toJson().toStdString();

    WritePlans(first.Dir(), {other});
    ASSERT_EQ(RunRound(first.Dir(), server.Calendar()).Kind, Result::Done);
    ASSERT_EQ(server.EventFiles().size(), 2u) << "the series went whole";
    EXPECT_NE(BodyOf("yearly").find("EXDATE"), std::string::npos);
    EXPECT_EQ(PlanLines(first.Dir()), std::vector<std::string>{other});
}

// A repeating server event of which Korvel shows a single line, its other
// occurrences before the first day kept or after the two years taken:
// that line deleted or rewritten touches only its own occurrence.
struct OneLineShownRow {
    const char* name;
    int year, month, day;  // its start
    const char* rule;
    const char* edit;  // "delete", or the line's new text
    bool series;       // it had occurrences Korvel did not show
};

class OneLineShown : public SyncSeveralLines, public ::testing::WithParamInterface<OneLineShownRow> {};

TEST_P(OneLineShown, TouchesOnlyThatOccurrence) {
    const OneLineShownRow& row = GetParam();
    const std::string other = Plan(0, "other");
    const std::string body = EventBody("series", row.year, row.month, row.day, "walk", row.rule);
    const std::vector<std::string> shown = Shown(body, other);
    ASSERT_EQ(shown.size(), 1u);
    const std::string line = shown.front();

    const bool deletes = std::string(row.edit) == "delete";
    const std::string rewritten = line.substr(0, line.rfind("walk")) + row.edit + ":";
    const std::vector<std::string> now = deletes ? std::vector<std::string>{other} : Sorted({other, rewritten});
    WritePlans(first.Dir(), now);
    const SyncOutcome outcome = RunRound(first.Dir(), server.Calendar());
    ASSERT_EQ(outcome.Kind, Result::Done) << outcome.Message.toStdString();
    EXPECT_EQ(PlanLines(first.Dir()), now);

    const std::vector<std::string> whole = Sorted(ReadWholeEventPlans(body, "before").Lines);
    std::vector<std::string> unseen;
    std::set_difference(whole.begin(), whole.end(), shown.begin(), shown.end(), std::back_inserter(unseen));
    ASSERT_EQ(unseen.empty(), !row.series);
    if (row.series) {
        const std::string after = BodyOf("series");
        ASSERT_FALSE(after.empty()) << "the series is gone from the server";
        EXPECT_NE(after.find(std::string("RRULE:") + (row.rule + 6)), std::string::npos) << after;
        EXPECT_NE(after.find(deletes ? "EXDATE" : "RECURRENCE-ID"), std::string::npos) << after;
        // A rule without end is read as far as a limit: one day fewer
        // reads one more at its far end, so no test for equality.
        std::vector<std::string> expected = unseen;
        if (!deletes) expected.push_back(rewritten);
        expected = Sorted(expected);
        const std::vector<std::string> held = Sorted(ReadWholeEventPlans(after, "after").Lines);
        EXPECT_TRUE(std::includes(held.begin(), held.end(), expected.begin(), expected.end())) << after;
        EXPECT_EQ(std::find(held.begin(), held.end(), line), held.end()) << after;
        EXPECT_EQ(server.EventFiles().size(), 2u) << "no event of its own for the rewritten line";
    } else {
        EXPECT_EQ(server.EventFiles().size(), deletes ? 1u : 2u);
    }
    ASSERT_NO_FATAL_FAILURE(Round(second, false));
    EXPECT_EQ(PlanLines(second.Dir()), now);
    const SyncOutcome again = RunRound(first.Dir(), server.Calendar());
    EXPECT_EQ(again.Sent + again.Refused + again.LocalChanges, 0) << "nothing sent or taken again";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OneLineShown,
    ::testing::Values(
        OneLineShownRow{"AYearlySeriesWithoutEndDeleted", 2027, 12, 1, "RRULE:FREQ=YEARLY\r\n", "delete", true},
        OneLineShownRow{"AYearlySeriesWithoutEndRewritten", 2027, 12, 1, "RRULE:FREQ=YEARLY\r\n", "run", true},
        OneLineShownRow{"ASeriesWithItsOtherDayPastDeleted", 2025, 11, 25, "RRULE:FREQ=YEARLY;COUNT=2\r\n", "delete",
                        true},
        OneLineShownRow{"ASeriesWithItsOtherDayPastRewritten", 2025, 11, 25, "RRULE:FREQ=YEARLY;COUNT=2\r\n", "run",
                        true},
        OneLineShownRow{"ASeriesRunningPastTheDaysTakenDeleted", 2028, 11, 10, "RRULE:FREQ=MONTHLY;COUNT=4\r\n",
                        "delete", true},
        OneLineShownRow{"ASeriesRunningPastTheDaysTakenRewritten", 2028, 11, 10, "RRULE:FREQ=MONTHLY;COUNT=4\r\n",
                        "run", true},
        OneLineShownRow{"ASeriesOfOneDayDeleted", 2026, 11, 25, "RRULE:FREQ=YEARLY;COUNT=1\r\n", "delete", false},
        OneLineShownRow{"ASeriesOfOneDayRewritten", 2026, 11, 25, "RRULE:FREQ=YEARLY;COUNT=1\r\n", "run", false}),
    RowName{});

// A weekly series without end, unchanged on the server, as the days pass:
// its occurrences that come into the two years taken reach Plan.txt on
// both machines, and nothing goes to the server for it.
struct DaysPassRow {
    const char* name;
    int later;         // days after the first rounds
    bool deleteFirst;  // its first occurrence deleted in Korvel before
    bool purged;       // a save has since purged the days before the first kept
};

class DaysPass : public SyncSeveralLines, public ::testing::WithParamInterface<DaysPassRow> {
protected:
    // Plan.txt's lines and the series' on the server, from the first day kept.
    static std::vector<std::string> FromFirstKept(std::vector<std::string> lines, const PlanWindow& window) {
        std::erase_if(lines, [&](const std::string& line) { return PlanLineDay(line) < window.First(); });
        return Sorted(lines);
    }
};

TEST_P(DaysPass, BringTheSeriesNewOccurrencesIn) {
    const DaysPassRow& row = GetParam();
    ASSERT_EQ(server.Put("weekly.ics", EventBody("weekly", 2026, 11, 20, "walk", "RRULE:FREQ=WEEKLY\r\n")), 201);
    ASSERT_NO_FATAL_FAILURE(Round(first, false));
    ASSERT_NO_FATAL_FAILURE(Round(second, false));
    if (row.deleteFirst) {
        std::vector<std::string> lines = PlanLines(first.Dir());
        lines.erase(std::find(lines.begin(), lines.end(), Plan(2, "walk")));
        WritePlans(first.Dir(), lines);
        ASSERT_NO_FATAL_FAILURE(Round(first, false));
    }
    const std::string before = Body();
    const std::int64_t lastBefore = PlanLineDay(PlanLines(first.Dir()).back());

    SetTodayForTesting([&] { return PinnedDay() + row.later; });
    const PlanWindow window{PinnedDay() + row.later, KeepDaysOf(first.Dir())};
    const std::vector<std::string> expected = FromFirstKept(ReadEventPlans(before, "server", window).Lines, window);
    ASSERT_GT(PlanLineDay(expected.back()), lastBefore) << "the test's days bring no new occurrence";
    for (TempFolder* folder : {&first, &second}) {
        if (row.purged) WritePlans(folder->Dir(), FromFirstKept(PlanLines(folder->Dir()), window));
        const SyncOutcome outcome = RunRound(folder->Dir(), server.Calendar());
        ASSERT_EQ(outcome.Kind, Result::Done) << outcome.Message.toStdString();
        EXPECT_EQ(outcome.Sent, 0);
        EXPECT_EQ(FromFirstKept(PlanLines(folder->Dir()), window), expected);
    }
    EXPECT_EQ(Body(), before);
    const SyncOutcome again = RunRound(first.Dir(), server.Calendar());
    EXPECT_EQ(again.Sent + again.Refused + again.LocalChanges, 0) << "nothing sent or taken again";
}

INSTANTIATE_TEST_SUITE_P(Rows, DaysPass,
                         ::testing::Values(DaysPassRow{"TenDays", 10, false, false},
                                           DaysPassRow{"TwoMonths", 60, false, false},
                                           DaysPassRow{"TwoMonthsPurged", 60, false, true},
                                           DaysPassRow{"TwoMonthsPurgedAfterADeletion", 60, true, true}),
                         RowName{});

}  // namespace
}  // namespace zv::test
