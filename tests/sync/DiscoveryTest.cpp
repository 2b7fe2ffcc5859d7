// Discovery and passwords against a Radicale server with htpasswd.

#include <gtest/gtest.h>

#include "interop/CalDavDiscovery.h"
#include "tests/support/RowName.h"
#include "tests/sync/SyncSupport.h"

namespace zv::test {
namespace {

using Result = SyncOutcome::Result;

Discovery Discover(const QUrl& start, std::optional<QString> password) {
    App();
    DavClient client;
    client.SetUser("test");
    client.SetPassword(password);
    CalDavDiscovery discovery(client);
    Discovery found;
    found.Error = "never ended";
    QEventLoop loop;
    bool ended = false;
    discovery.Start(start, [&](const Discovery& result) {
        found = result;
        ended = true;
        loop.quit();
    });
    if (!ended) {
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return found;
}

class SyncWithPassword : public ServerTest {
protected:
    SyncWithPassword() : ServerTest(true) {}

    TempFolder plans;
};

struct StartRow {
    const char* name;
    const char* path;  // what the user typed, under the server
};
using test::PrintTo;

class DiscoveryFrom : public SyncWithPassword, public ::testing::WithParamInterface<StartRow> {};

TEST_P(DiscoveryFrom, FindsTheCalendarOfEventsOnly) {
    const Discovery found = Discover(server.Root().resolved(QUrl(GetParam().path)), "secret");
    ASSERT_EQ(found.Calendars.size(), 1u) << found.Error.toStdString();
    EXPECT_EQ(found.Calendars[0].Url, server.Calendar());
    EXPECT_EQ(found.Calendars[0].DisplayName, "Plans");
}

INSTANTIATE_TEST_SUITE_P(Starts, DiscoveryFrom,
                         ::testing::Values(StartRow{"Server", "/"}, StartRow{"Principal", "/test/"},
                                           StartRow{"Calendar", "/test/cal/"},
                                           StartRow{"CalendarNoSlash", "/test/cal"}),
                         RowName{});

// A web host (tests/sync/wellknown_host.py) that knows no CalDAV but sends
// /.well-known/caldav on to the Radicale server: the user types the bare
// host, as a phone's settings ask for it.
struct WellKnownRow {
    const char* name;
    int status;
    const char* location;  // under the Radicale server
};

class WellKnown : public SyncWithPassword, public ::testing::WithParamInterface<WellKnownRow> {
protected:
    ~WellKnown() override {
        host.kill();
        host.waitForFinished(5000);
    }
    QProcess host;
};

TEST_P(WellKnown, LeadsFromTheBareHostToTheCalendar) {
    const WellKnownRow& row = GetParam();
    const int port =
        StartScriptServer(host, "wellknown_host.py", serverFolder.PathOf("host.port"),
                          {QString::number(row.status), server.Root().resolved(QUrl(row.location)).toString()});
    ASSERT_NE(port, 0) << "the web host did not come up";
    const Discovery found = Discover(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), "secret");
    ASSERT_EQ(found.Calendars.size(), 1u) << found.Error.toStdString();
    EXPECT_EQ(found.Calendars[0].Url, server.Calendar());
    EXPECT_EQ(found.Calendars[0].DisplayName, "Plans");
}

INSTANTIATE_TEST_SUITE_P(Rows, WellKnown,
                         ::testing::Values(WellKnownRow{"MovedPermanently", 301, "/"}, WellKnownRow{"Found", 302, "/"},
                                           WellKnownRow{"TemporaryRedirect", 307, "/"},
                                           WellKnownRow{"PermanentRedirect", 308, "/"},
                                           WellKnownRow{"ToThePrincipal", 301, "/test/"}),
                         RowName{});

TEST_F(SyncWithPassword, NoPasswordOrAWrongOneIsSaid) {
    EXPECT_TRUE(Discover(server.Root(), std::nullopt).NeedsPassword);
    const Discovery wrong = Discover(server.Root(), "wrong");
    EXPECT_TRUE(wrong.NeedsPassword);
    EXPECT_FALSE(wrong.Error.isEmpty());

    WritePlans(plans.Dir(), {Plan(0, "a")});
    EXPECT_EQ(RunRound(plans.Dir(), server.Calendar()).Kind, Result::NeedsPassword);
    EXPECT_EQ(RunRound(plans.Dir(), server.Calendar(), false, "wrong").Kind, Result::NeedsPassword);
    const SyncOutcome done = RunRound(plans.Dir(), server.Calendar(), false, "secret");
    EXPECT_EQ(done.Kind, Result::Done) << done.Message.toStdString();
    EXPECT_EQ(server.EventFiles().size(), 1u);
}

TEST(ChooseCalendar, ByNameOrPathOrTheFirst) {
    const std::vector<FoundCalendar> calendars{{QUrl("http://h/u/a/"), "Work"}, {QUrl("http://h/u/b/"), "Home"}};
    EXPECT_EQ(ChooseCalendar(calendars, "")->DisplayName, "Work");
    EXPECT_EQ(ChooseCalendar(calendars, "Home")->DisplayName, "Home");
    EXPECT_EQ(ChooseCalendar(calendars, "/u/b")->DisplayName, "Home");
    EXPECT_EQ(ChooseCalendar(calendars, "Other"), nullptr);
}

}  // namespace
}  // namespace zv::test
