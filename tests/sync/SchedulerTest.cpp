// When rounds run: the scheduler against a real server, without windows.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "interop/SyncPasswords.h"
#include "interop/SyncScheduler.h"
#include "tests/sync/SecretServiceSession.h"
#include "tests/sync/SyncSupport.h"

namespace zv::test {
namespace {

bool Wait(const std::function<bool()>& condition, int timeoutMs = 30000) {
    App();
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets the event loop run for a while, for "nothing happens" checks.
void Idle(int ms) {
    Wait([] { return false; }, ms);
}

class Scheduler : public ::testing::Test {
protected:
    void SetUp() override {
        SetTodayForTesting([] { return PinnedDay(); });
        ASSERT_TRUE(server.Start());
        App();
        scheduler.SetRetryBaseForTesting(50);
    }
    void TearDown() override { SetTodayForTesting(nullptr); }
    SyncSettings Settings(const QUrl& url) {
        SyncSettings settings;
        settings.Url = url.toString();
        settings.User = "test";
        return settings;
    }

    TempFolder serverFolder;
    TempFolder plans;
    Radicale server{serverFolder.PathOf("radicale")};
    SyncScheduler scheduler{plans.Dir()};
};

TEST_F(Scheduler, WithoutAnAddressNothingRuns) {
    WritePlans(plans.Dir(), {Plan(0, "a")});
    scheduler.Configure(SyncSettings{});
    scheduler.Request();
    Idle(200);
    EXPECT_FALSE(scheduler.State().Enabled);
    EXPECT_EQ(scheduler.State().Rounds, 0);
    EXPECT_TRUE(server.EventFiles().empty());
}

TEST_F(Scheduler, AModalWindowHoldsTheRoundUntilItCloses) {
    WritePlans(plans.Dir(), {Plan(0, "a")});
    scheduler.Configure(Settings(server.Calendar()));
    scheduler.SetModalOpen(true);
    scheduler.Request();
    Idle(200);
    EXPECT_EQ(scheduler.State().Rounds, 0);
    scheduler.SetModalOpen(false);
    ASSERT_TRUE(Wait([&] { return scheduler.State().Rounds == 1; }));
    EXPECT_TRUE(scheduler.State().LastError.isEmpty()) << scheduler.State().LastError.toStdString();
    EXPECT_EQ(ServerLines(server), std::vector<std::string>{Plan(0, "a")});
    EXPECT_TRUE(scheduler.State().LastSync.isValid());
}

TEST_F(Scheduler, ASaveOfPlanTxtStartsARoundAndAModalWindowDefersIt) {
    bool modal = false;
    scheduler.ModalOpen = [&] { return modal; };
    WritePlans(plans.Dir(), {Plan(0, "a")});
    scheduler.Configure(Settings(server.Calendar()));
    scheduler.Request();
    ASSERT_TRUE(Wait([&] { return scheduler.State().Rounds == 1; }));
    Idle(2500);  // the round's own save starts no other
    EXPECT_EQ(scheduler.State().Rounds, 1);

    modal = true;
    WritePlans(plans.Dir(), {Plan(0, "a"), Plan(1, "b")});  // as another program saves it
    Idle(3000);
    EXPECT_EQ(scheduler.State().Rounds, 1);
    modal = false;
    ASSERT_TRUE(Wait([&] { return scheduler.State().Rounds == 2; }));
    EXPECT_EQ(ServerLines(server), Sorted({Plan(0, "a"), Plan(1, "b")}));
}

TEST_F(Scheduler, RequestsDuringARoundGiveOneMore) {
    WritePlans(plans.Dir(), {Plan(0, "a")});
    scheduler.Configure(Settings(server.Calendar()));
    scheduler.Request();
    scheduler.Request();
    scheduler.Request();
    ASSERT_TRUE(Wait([&] { return scheduler.State().Rounds == 2; }))
        << scheduler.State().Rounds << " " << scheduler.State().LastError.toStdString();
    Idle(300);
    EXPECT_EQ(scheduler.State().Rounds, 2);
}

TEST_F(Scheduler, AFailureIsRetriedLaterAndLater) {
    WritePlans(plans.Dir(), {Plan(0, "a")});
    scheduler.Configure(Settings(server.Calendar()));
    server.Stop();
    scheduler.Request();
    ASSERT_TRUE(Wait([&] { return scheduler.State().Failures >= 3; }));
    EXPECT_FALSE(scheduler.State().LastError.isEmpty());
    EXPECT_TRUE(SyncScheduler::Summary(scheduler.State()).startsWith(QStringLiteral("同期できません")));
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(Wait([&] { return scheduler.State().Failures == 0; }));
    EXPECT_EQ(ServerLines(server), std::vector<std::string>{Plan(0, "a")});
}

TEST_F(Scheduler, PlainHttpToAnotherMachineIsRefusedUnlessAllowed) {
    scheduler.Configure(Settings(QUrl("http://192.0.2.1/dav/")));
    scheduler.Request();
    ASSERT_TRUE(Wait([&] { return !scheduler.State().LastError.isEmpty(); }));
    EXPECT_TRUE(scheduler.State().LastError.contains("http"));
    EXPECT_EQ(scheduler.State().Rounds, 0);
}

class SchedulerWithPassword : public Scheduler {
protected:
    TempFolder authFolder;
    Radicale authServer{authFolder.PathOf("radicale"), true};
};

TEST_F(SchedulerWithPassword, AskedOnlyWhenTheServerWantsOneAndKeptInMemoryWithoutAService) {
    ASSERT_TRUE(authServer.Start());
    WritePlans(plans.Dir(), {Plan(0, "a")});
    scheduler.Configure(Settings(authServer.Calendar()));
    scheduler.Request();
    ASSERT_TRUE(Wait([&] { return scheduler.State().NeedsPassword; }));
    scheduler.SupplyPassword("secret");
    ASSERT_TRUE(Wait([&] { return scheduler.State().Rounds == 1 && !scheduler.State().Running; }));
    EXPECT_TRUE(scheduler.State().LastError.isEmpty()) << scheduler.State().LastError.toStdString();
    // This test's session has no D-Bus: the password lives in memory only.
    ASSERT_TRUE(Wait([&] { return scheduler.State().PasswordInMemoryOnly; }));
    EXPECT_EQ(authServer.EventFiles().size(), 1u);
    scheduler.Request();
    ASSERT_TRUE(Wait([&] { return scheduler.State().Rounds == 2; }));
    EXPECT_FALSE(scheduler.State().NeedsPassword);
}

class SecretService : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(service.Start());
    }
    SecretServiceSession service;
};

TEST_F(SecretService, APasswordStoredIsFoundByTheNextRun) {
    const QUrl server("https://dav.example.org/cal/");
    std::optional<bool> kept;
    {
        SyncPasswords passwords;
        passwords.Store(server, "test", "secret", [&](bool stored) { kept = stored; });
        ASSERT_TRUE(Wait([&] { return kept.has_value(); }));
        EXPECT_TRUE(*kept);
    }
    SyncPasswords later;  // as a new run: nothing in memory
    std::optional<std::optional<QString>> found;
    later.Read(server, "test", [&](std::optional<QString> password) { found = password; });
    ASSERT_TRUE(Wait([&] { return found.has_value(); }));
    EXPECT_EQ(found->value_or(""), "secret");
    EXPECT_FALSE(later.MemoryOnly());

    std::optional<std::optional<QString>> other;
    later.Read(server, "someone", [&](std::optional<QString> password) { other = password; });
    ASSERT_TRUE(Wait([&] { return other.has_value(); }));
    EXPECT_FALSE(other->has_value());
}

}  // namespace
}  // namespace zv::test
