// Each rule of a round, against a Radicale server changed by curl.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "interop/SyncStatus.h"
#include "platform/texts/CodePage932.h"
#include "tests/support/RowName.h"
#include "tests/sync/SyncSupport.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;
using Result = SyncOutcome::Result;

class SyncRules : public ServerTest {
protected:
    SyncOutcome Round(bool allow = false) { return RunRound(plans.Dir(), server.Calendar(), allow); }
    // A round that must go through, and then leave both sides agreed.
    void Synced() {
        const SyncOutcome outcome = Round();
        ASSERT_EQ(outcome.Kind, Result::Done) << outcome.Message.toStdString();
        EXPECT_EQ(PlanLines(plans.Dir()), ServerLines(server));
    }
    std::string NameOf(const std::string& line) {
        // The server file that holds the event of line.
        for (const fs::path& file : server.EventFiles()) {
            std::ifstream in(file, std::ios::binary);
            const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const EventPlans read = ReadEventPlans(body, "x", PlanWindow{PinnedDay(), 0});
            if (read.Lines.size() == 1 && read.Lines[0] == line) return file.filename().string();
        }
        return {};
    }

    // The UID of the event in the server's file name.
    std::string UidIn(const std::string& name) {
        std::ifstream in(serverFolder.PathOf("radicale/storage/collection-root/test/cal/" + name), std::ios::binary);
        return EventUidOf(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }

    TempFolder plans;
};

TEST_F(SyncRules, FirstSyncSendsEveryPlanAndTheNextSendsNothing) {
    const std::string meeting = Plan(0, Sjis("会議"), 2);
    WritePlans(plans.Dir(), {Plan(0, "dentist"), meeting, Plan(3, "dentist"), Plan(3, "dentist"), "no plan line"});
    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(server.EventFiles().size(), 4u);
    EXPECT_EQ(LoadSyncStatus(plans.Dir()).Items.size(), 4u);

    const SyncOutcome again = Round();
    EXPECT_EQ(again.Kind, Result::Done);
    EXPECT_EQ(again.Sent, 0);
    EXPECT_EQ(again.LocalChanges, 0);
    EXPECT_EQ(server.EventFiles().size(), 4u);
}

TEST_F(SyncRules, FirstSyncWithPlansOnBothSidesMatchesByDayAndText) {
    WritePlans(plans.Dir(), {Plan(1, "haircut", 1), Plan(2, "only here")});
    // The phone has the same plan with another reminder, and one of its own.
    ASSERT_EQ(server.Put("phone-1.ics", EventBody("phone-1", 2026, 11, 19, "haircut")), 201);
    ASSERT_EQ(server.Put("phone-2.ics", EventBody("phone-2", 2026, 11, 25, "only there")), 201);

    ASSERT_EQ(Round().Kind, Result::Done);
    EXPECT_EQ(PlanLines(plans.Dir()), Sorted({Plan(1, "haircut", 1), Plan(2, "only here"), Plan(7, "only there")}));
    EXPECT_EQ(server.EventFiles().size(), 3u);
    EXPECT_EQ(Round().Sent, 0);
}

TEST_F(SyncRules, ChangesOnOneSideReachTheOther) {
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(1, "b"), Plan(2, "c"), Plan(3, "d"), Plan(4, "e")});
    ASSERT_NO_FATAL_FAILURE(Synced());

    // Here: b rewritten (same day), c deleted, f added.
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(1, "b2"), Plan(3, "d"), Plan(4, "e"), Plan(5, "f")});
    const std::string bFile = NameOf(Plan(1, "b"));
    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(NameOf(Plan(1, "b2")), bFile) << "a rewrite updates the event, it does not make another";

    // There: d rewritten, e deleted, g added.
    const std::string dFile = NameOf(Plan(3, "d"));
    ASSERT_EQ(server.Put(dFile, EventBody(UidIn(dFile), 2026, 11, 21, "d-phone")), 201);
    ASSERT_EQ(server.Delete(NameOf(Plan(4, "e"))), 200);
    ASSERT_EQ(server.Put("g.ics", EventBody("g", 2026, 11, 28, "g")), 201);
    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(PlanLines(plans.Dir()),
              Sorted({Plan(0, "a"), Plan(1, "b2"), Plan(3, "d-phone"), Plan(5, "f"), Plan(10, "g")}));
}

TEST_F(SyncRules, ChangedOnBothSidesKeepsBoth) {
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(1, "b")});
    ASSERT_NO_FATAL_FAILURE(Synced());
    const std::string aFile = NameOf(Plan(0, "a"));
    ASSERT_EQ(server.Put(aFile, EventBody(UidIn(aFile), 2026, 11, 18, "a-phone")), 201);
    WritePlans(plans.Dir(), {Plan(0, "a-here"), Plan(1, "b")});

    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(PlanLines(plans.Dir()), Sorted({Plan(0, "a-here"), Plan(0, "a-phone"), Plan(1, "b")}));
    EXPECT_EQ(Round().Sent, 0);
}

TEST_F(SyncRules, AChangeWinsOverADeletion) {
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(1, "b"), Plan(2, "c")});
    ASSERT_NO_FATAL_FAILURE(Synced());
    // Deleted here, rewritten there: the rewrite comes back.
    const std::string aFile = NameOf(Plan(0, "a"));
    ASSERT_EQ(server.Put(aFile, EventBody(UidIn(aFile), 2026, 11, 18, "a-phone")), 201);
    // Rewritten here, deleted there: the rewrite goes back up.
    ASSERT_EQ(server.Delete(NameOf(Plan(1, "b"))), 200);
    WritePlans(plans.Dir(), {Plan(1, "b-here"), Plan(2, "c")});

    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(PlanLines(plans.Dir()), Sorted({Plan(0, "a-phone"), Plan(1, "b-here"), Plan(2, "c")}));
}

TEST_F(SyncRules, AStaleVersionIsRefusedAndReadAgainNextRound) {
    WritePlans(plans.Dir(), {Plan(0, "a")});
    ASSERT_NO_FATAL_FAILURE(Synced());
    ASSERT_NO_FATAL_FAILURE(Synced());  // the token now comes after this side's own writes
    // The status remembers a version the server no longer has, as when
    // another client wrote between this round's listing and its PUT.
    SyncStatus status = LoadSyncStatus(plans.Dir());
    status.Items.at(0).Etag = "\"stale\"";
    SaveSyncStatus(plans.Dir(), status);
    const std::string file = NameOf(Plan(0, "a"));
    WritePlans(plans.Dir(), {Plan(0, "a2")});

    const SyncOutcome refused = Round();
    EXPECT_EQ(refused.Kind, Result::Done);
    EXPECT_EQ(refused.Refused, 1);
    EXPECT_EQ(ServerLines(server), std::vector<std::string>{Plan(0, "a")});
    EXPECT_EQ(PlanLines(plans.Dir()), std::vector<std::string>{Plan(0, "a2")});

    // Read again: the server's version holds what the status did, so the
    // rewrite goes up over it.
    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(NameOf(Plan(0, "a2")), file);
}

TEST_F(SyncRules, AnEmptiedCalendarIsNotBelievedWithoutConsent) {
    const std::vector<std::string> lines{Plan(0, "a"), Plan(1, "b"), Plan(2, "c"), Plan(3, "d")};
    WritePlans(plans.Dir(), lines);
    ASSERT_NO_FATAL_FAILURE(Synced());
    for (const fs::path& file : server.EventFiles()) ASSERT_EQ(server.Delete(file.filename().string()), 200);

    const SyncOutcome asked = Round();
    EXPECT_EQ(asked.Kind, Result::NeedsConfirmation);
    EXPECT_EQ(asked.RemoteDeletions, 4);
    EXPECT_EQ(PlanLines(plans.Dir()), Sorted(lines));

    EXPECT_EQ(Round(true).Kind, Result::Done);
    EXPECT_EQ(PlanLines(plans.Dir()), std::vector<std::string>{});
}

TEST_F(SyncRules, AFewDeletionsNeedNoConsent) {
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(1, "b"), Plan(2, "c"), Plan(3, "d"), Plan(4, "e"), Plan(5, "f")});
    ASSERT_NO_FATAL_FAILURE(Synced());
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(3, "d"), Plan(4, "e"), Plan(5, "f")});
    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(server.EventFiles().size(), 4u);
}

TEST_F(SyncRules, AnEmptyPlanFileNeverEmptiesTheServer) {
    WritePlans(plans.Dir(), {Plan(0, "a")});
    ASSERT_NO_FATAL_FAILURE(Synced());
    WritePlans(plans.Dir(), {});
    const SyncOutcome asked = Round();
    EXPECT_EQ(asked.Kind, Result::NeedsConfirmation);
    EXPECT_EQ(server.EventFiles().size(), 1u);
}

TEST_F(SyncRules, AnUnreadablePlanFileStopsTheRound) {
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(1, "b")});
    ASSERT_NO_FATAL_FAILURE(Synced());
    fs::remove(plans.PathOf("Plan.txt"));
    fs::create_directory(plans.PathOf("Plan.txt"));  // read fails as for a file that cannot be opened
    const SyncOutcome outcome = Round();
    EXPECT_EQ(outcome.Kind, Result::Failed);
    EXPECT_FALSE(outcome.Message.isEmpty());
    EXPECT_EQ(server.EventFiles().size(), 2u);
}

TEST_F(SyncRules, DuplicateUidsOnTheServerAreTolerated) {
    // Radicale refuses a second event of a UID, as it should; other
    // servers and hand-copied folders hold them: written to its storage.
    for (const auto& [name, day, text] : {std::tuple{"one.ics", 20, "first"}, std::tuple{"two.ics", 21, "second"}}) {
        std::ofstream(serverFolder.PathOf(std::string("radicale/storage/collection-root/test/cal/") + name),
                      std::ios::binary)
            << EventBody("same", 2026, 11, day, text);
    }
    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(PlanLines(plans.Dir()), Sorted({Plan(2, "first"), Plan(3, "second")}));
    WritePlans(plans.Dir(), {Plan(2, "first")});
    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(server.EventFiles().size(), 1u);
}

TEST_F(SyncRules, AnInvalidTokenFallsBackToTheWholeListing) {
    WritePlans(plans.Dir(), {Plan(0, "a")});
    ASSERT_NO_FATAL_FAILURE(Synced());
    SyncStatus status = LoadSyncStatus(plans.Dir());
    status.Token = "http://radicale.org/ns/sync/0000000000000000000000000000000000000000";
    SaveSyncStatus(plans.Dir(), status);
    ASSERT_EQ(server.Put("b.ics", EventBody("b", 2026, 11, 19, "b")), 201);
    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(PlanLines(plans.Dir()), Sorted({Plan(0, "a"), Plan(1, "b")}));
}

TEST_F(SyncRules, PurgedPastPlansStayOnTheServer) {
    WritePlans(plans.Dir(), {Plan(0, "today"), Plan(1, "tomorrow")});
    ASSERT_NO_FATAL_FAILURE(Synced());
    // Two months later, the save's purge took "today" out of Plan.txt.
    SetTodayForTesting([] { return PinnedDay() + 60; });
    WritePlans(plans.Dir(), {});
    const SyncOutcome outcome = Round();
    EXPECT_EQ(outcome.Kind, Result::Done) << outcome.Message.toStdString();
    EXPECT_EQ(server.EventFiles().size(), 2u);
}

// Plans of one day taken out of Plan.txt and put in within one round: a
// rewrite of the event only when no other pairing could be meant.
struct SameDayRow {
    const char* name;
    std::vector<std::string> before, after;
    bool rewrite;  // the one event of before is updated, not deleted
};
using test::PrintTo;

class SameDayChanges : public SyncRules, public ::testing::WithParamInterface<SameDayRow> {};

TEST_P(SameDayChanges, AreARewriteOnlyWhenUnambiguous) {
    const SameDayRow& row = GetParam();
    WritePlans(plans.Dir(), row.before);
    ASSERT_NO_FATAL_FAILURE(Synced());
    std::vector<std::string> files;
    for (const std::string& line : row.before) files.push_back(NameOf(line));

    WritePlans(plans.Dir(), row.after);
    ASSERT_NO_FATAL_FAILURE(Synced());
    EXPECT_EQ(PlanLines(plans.Dir()), Sorted(row.after));
    EXPECT_EQ(server.EventFiles().size(), row.after.size());
    bool kept = false;
    for (const std::string& file : files)
        kept = kept || fs::exists(serverFolder.PathOf("radicale/storage/collection-root/test/cal/" + file));
    EXPECT_EQ(kept, row.rewrite);
    EXPECT_EQ(Round().Sent, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SameDayChanges,
    ::testing::Values(
        SameDayRow{"NewTextSameLead", {Plan(1, "dentist", 2)}, {Plan(1, "dentist at 3", 2)}, true},
        SameDayRow{"SameTextNewLead", {Plan(1, "dentist", 2)}, {Plan(1, "dentist", 1)}, true},
        SameDayRow{"AnotherPlanAltogether", {Plan(1, "dentist", 2)}, {Plan(1, "party", 0)}, false},
        SameDayRow{"TwoNewPlansThatDay", {Plan(1, "dentist")}, {Plan(1, "dentist at 3"), Plan(1, "party")}, false},
        SameDayRow{"TwoPlansGoneThatDay", {Plan(1, "dentist"), Plan(1, "gym")}, {Plan(1, "party")}, false}),
    RowName{});

}  // namespace
}  // namespace zv::test
