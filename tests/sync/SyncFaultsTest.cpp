// Rounds that fail half-way (server gone, errors, dropped connections,
// Korvel killed) leave both sides whole, and the next round ends with one
// event per plan line: nothing lost, nothing doubled.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

#include "interop/SyncStatus.h"
#include "tests/support/RowName.h"
#include "tests/sync/SyncSupport.h"

namespace zv::test {
namespace {

using Result = SyncOutcome::Result;
using test::PrintTo;

std::vector<std::string> ManyPlans(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(Plan(i % 200, "plan " + std::to_string(i)));
    return lines;
}

class SyncFaults : public ::testing::Test {
protected:
    void SetUp() override {
        SetTodayForTesting([] { return PinnedDay(); });
        ASSERT_TRUE(server.Start());
        proxy = std::make_unique<FaultProxy>(serverFolder.PathOf("proxy"), server.Port());
        ASSERT_TRUE(proxy->Start());
    }
    void TearDown() override { SetTodayForTesting(nullptr); }

    // After the failure, a round that goes through leaves both sides agreed
    // and one event per plan line.
    void Recovered(const std::vector<std::string>& expected) {
        proxy->SetMode("pass");
        if (!running) {
            ASSERT_TRUE(server.Start());
            running = true;
        }
        const SyncOutcome outcome = RunRound(plans.Dir(), proxy->Calendar());
        ASSERT_EQ(outcome.Kind, Result::Done) << outcome.Message.toStdString();
        EXPECT_EQ(PlanLines(plans.Dir()), Sorted(expected));
        EXPECT_EQ(ServerLines(server), Sorted(expected));
        EXPECT_EQ(server.EventFiles().size(), expected.size());
        EXPECT_EQ(RunRound(plans.Dir(), proxy->Calendar()).Sent, 0);
    }

    TempFolder serverFolder;
    TempFolder plans;
    Radicale server{serverFolder.PathOf("radicale")};
    std::unique_ptr<FaultProxy> proxy;
    bool running = true;
};

TEST_F(SyncFaults, AServerThatNeverAnswersTimesOutWithoutBlocking) {
    WritePlans(plans.Dir(), {Plan(0, "a")});
    ASSERT_NO_FATAL_FAILURE(Recovered({Plan(0, "a")}));
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(1, "b")});
    proxy->SetMode("silent");
    int ticks = 0;
    QElapsedTimer clock;
    clock.start();
    const SyncOutcome outcome = RunRound(
        plans.Dir(), proxy->Calendar(), false, std::nullopt, [&] { ++ticks; }, 60000, 500);
    EXPECT_LT(clock.elapsed(), 30000) << "the short timeout was not the one that ended it";
    EXPECT_EQ(outcome.Kind, Result::Failed);
    EXPECT_TRUE(outcome.Message.contains(QStringLiteral("0.5 秒待っても応答がありません")))
        << outcome.Message.toStdString();
    EXPECT_GT(ticks, 0) << "the event loop was held while the request waited";
    EXPECT_EQ(PlanLines(plans.Dir()), Sorted({Plan(0, "a"), Plan(1, "b")}));
    ASSERT_NO_FATAL_FAILURE(Recovered({Plan(0, "a"), Plan(1, "b")}));
}

struct FaultRow {
    const char* name;
    const char* mode;
};

class SyncFaultModes : public SyncFaults, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(SyncFaultModes, AFailedRoundIsRedoneWithoutDoubles) {
    const std::vector<std::string> lines = ManyPlans(12);
    WritePlans(plans.Dir(), {lines.begin(), lines.begin() + 6});
    ASSERT_EQ(RunRound(plans.Dir(), proxy->Calendar()).Kind, Result::Done);
    WritePlans(plans.Dir(), lines);

    proxy->SetMode(GetParam().mode);
    const SyncOutcome failed = RunRound(plans.Dir(), proxy->Calendar());
    EXPECT_EQ(failed.Kind, Result::Failed);
    EXPECT_FALSE(failed.Message.isEmpty());
    EXPECT_EQ(PlanLines(plans.Dir()), Sorted(lines));
    ASSERT_NO_FATAL_FAILURE(Recovered(lines));
}

INSTANTIATE_TEST_SUITE_P(Modes, SyncFaultModes,
                         ::testing::Values(FaultRow{"ServerError", "fail-put"}, FaultRow{"DroppedPut", "drop-put"}),
                         RowName{});

TEST_F(SyncFaults, ASlowServerIsWaitedForWithoutBlocking) {
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(1, "b")});
    proxy->SetMode("slow");
    int turns = 0;  // the event loop keeps running meanwhile
    const SyncOutcome outcome = RunRound(plans.Dir(), proxy->Calendar(), false, std::nullopt, [&] { ++turns; });
    EXPECT_EQ(outcome.Kind, Result::Done) << outcome.Message.toStdString();
    EXPECT_GT(turns, 10);
    EXPECT_EQ(ServerLines(server), PlanLines(plans.Dir()));
}

TEST_F(SyncFaults, AServerGoneBeforeTheRoundChangesNothing) {
    WritePlans(plans.Dir(), {Plan(0, "a")});
    ASSERT_EQ(RunRound(plans.Dir(), proxy->Calendar()).Kind, Result::Done);
    const std::string status = SyncStatusBytes(LoadSyncStatus(plans.Dir()));
    server.Stop();
    running = false;
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(1, "b")});
    EXPECT_EQ(RunRound(plans.Dir(), proxy->Calendar()).Kind, Result::Failed);
    EXPECT_EQ(SyncStatusBytes(LoadSyncStatus(plans.Dir())), status);
    ASSERT_NO_FATAL_FAILURE(Recovered({Plan(0, "a"), Plan(1, "b")}));
}

TEST_F(SyncFaults, AServerStoppedMidRoundLosesNothing) {
    const std::vector<std::string> lines = ManyPlans(40);
    WritePlans(plans.Dir(), lines);
    proxy->SetMode("slow");
    const SyncOutcome failed = RunRound(plans.Dir(), proxy->Calendar(), false, std::nullopt, [&] {
        if (running && proxy->Puts() > 0) {
            server.Stop();
            running = false;
        }
    });
    EXPECT_EQ(failed.Kind, Result::Failed);
    ASSERT_NO_FATAL_FAILURE(Recovered(lines));
}

TEST_F(SyncFaults, KorvelKilledMidRoundLosesNothing) {
    const std::vector<std::string> lines = ManyPlans(400);
    WritePlans(plans.Dir(), lines);
    QProcess once;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZV_TODAY", QString::number(PinnedDay()));
    once.setProcessEnvironment(environment);
    once.start(ZV_SYNC_ONCE, {QString::fromStdString(plans.Dir()), proxy->Calendar().toString()});
    ASSERT_TRUE(once.waitForStarted(10000));
    // Killed once the server holds part of the plans.
    while (once.state() == QProcess::Running && server.EventFiles().size() < 60) once.waitForFinished(10);
    ASSERT_EQ(once.state(), QProcess::Running) << "the round ended before it could be killed";
    once.kill();
    once.waitForFinished(10000);
    EXPECT_LT(server.EventFiles().size(), lines.size());
    ASSERT_NO_FATAL_FAILURE(Recovered(lines));
}

}  // namespace
}  // namespace zv::test
