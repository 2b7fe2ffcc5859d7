// Two machines (two base folders) syncing one calendar in turns, and the
// server's events that give several plan lines.

#include <gtest/gtest.h>

#include <fstream>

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
    EXPECT_EQ(again.Sent + again.Refused + again.LocalChanges, 0) << "asked once, not every round";
}

}  // namespace
}  // namespace zv::test
