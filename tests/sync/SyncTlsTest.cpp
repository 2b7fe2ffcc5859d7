// TLS certificates are checked: a server whose certificate no one trusts
// gets no request through, and the round says why. Redirects are followed
// only within the scheme the user gave.

#include <gtest/gtest.h>

#include <QSslConfiguration>

#include "tests/support/RowName.h"
#include "tests/sync/SyncSupport.h"

namespace zv::test {
namespace {

class SyncTls : public ::testing::Test {
protected:
    void SetUp() override {
        SetTodayForTesting([] { return PinnedDay(); });
    }
    void TearDown() override { SetTodayForTesting(nullptr); }
    TempFolder serverFolder;
    TempFolder plans;
    Radicale server{serverFolder.PathOf("radicale"), false, true};
};

TEST_F(SyncTls, AnUntrustedCertificateIsRefused) {
    ASSERT_TRUE(server.Start());
    ASSERT_EQ(server.Put("phone.ics", EventBody("phone", 2026, 11, 20, "there")), 201) << "curl trusts it";
    WritePlans(plans.Dir(), {Plan(0, "here")});
    const SyncOutcome outcome = RunRound(plans.Dir(), server.Calendar());
    EXPECT_EQ(outcome.Kind, SyncOutcome::Result::Failed);
    EXPECT_TRUE(outcome.Message.contains(QStringLiteral("接続できません"))) << outcome.Message.toStdString();
    EXPECT_EQ(PlanLines(plans.Dir()), std::vector<std::string>{Plan(0, "here")});
    EXPECT_EQ(server.EventFiles().size(), 1u);
}

struct RedirectRow {
    const char* name;
    bool fromTls, toTls;
};
using test::PrintTo;

// A redirector (tests/sync/redirector.py) in front of one of two servers,
// the https one with a certificate this test trusts, so that only the
// scheme decides whether a round gets through.
class SyncRedirects : public ::testing::TestWithParam<RedirectRow> {
protected:
    void SetUp() override {
        SetTodayForTesting([] { return PinnedDay(); });
        ASSERT_TRUE(plain.Start());
        ASSERT_TRUE(tls.Start());
        const QList<QSslCertificate> ours =
            QSslCertificate::fromPath(QString::fromStdString(serverFolder.PathOf("tls/cert.pem")));
        ASSERT_EQ(ours.size(), 1);
        QSslConfiguration trusting = before;
        trusting.addCaCertificate(ours.front());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    void TearDown() override {
        QSslConfiguration::setDefaultConfiguration(before);
        redirector.kill();
        redirector.waitForFinished(5000);
        SetTodayForTesting(nullptr);
    }
    // The redirector's calendar, sending each request on to target's.
    QUrl Redirecting(const Radicale& target, bool withTls) {
        QStringList arguments{target.Root().toString()};
        if (withTls)
            arguments << QString::fromStdString(serverFolder.PathOf("tls/cert.pem"))
                      << QString::fromStdString(serverFolder.PathOf("tls/key.pem"));
        const int port =
            StartScriptServer(redirector, "redirector.py", serverFolder.PathOf("redirector.port"), arguments);
        if (port == 0) return {};
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/test/cal/").arg(withTls ? "https" : "http").arg(port));
    }

    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    TempFolder serverFolder;
    TempFolder plans;
    Radicale plain{serverFolder.PathOf("plain"), false, false};
    Radicale tls{serverFolder.PathOf("tls"), false, true};
    QProcess redirector;
};

TEST_P(SyncRedirects, AreFollowedOnlyWithinTheScheme) {
    const RedirectRow& row = GetParam();
    const Radicale& target = row.toTls ? tls : plain;
    ASSERT_EQ(target.Put("phone.ics", EventBody("phone", 2026, 11, 20, "there")), 201);
    WritePlans(plans.Dir(), {Plan(0, "here")});
    const QUrl calendar = Redirecting(target, row.fromTls);
    ASSERT_FALSE(calendar.isEmpty()) << "the redirector did not come up";

    const SyncOutcome outcome = RunRound(plans.Dir(), calendar);
    if (row.fromTls == row.toTls) {
        ASSERT_EQ(outcome.Kind, SyncOutcome::Result::Done) << outcome.Message.toStdString();
        EXPECT_EQ(PlanLines(plans.Dir()), Sorted({Plan(0, "here"), Plan(2, "there")}));
        EXPECT_EQ(target.EventFiles().size(), 2u);
    } else {
        EXPECT_EQ(outcome.Kind, SyncOutcome::Result::Failed);
        EXPECT_TRUE(outcome.Message.contains(QStringLiteral("への転送は受け付けません")))
            << outcome.Message.toStdString();
        EXPECT_EQ(PlanLines(plans.Dir()), std::vector<std::string>{Plan(0, "here")});
        EXPECT_EQ(target.EventFiles().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SyncRedirects,
                         ::testing::Values(RedirectRow{"HttpToHttp", false, false},
                                           RedirectRow{"HttpsToHttps", true, true},
                                           RedirectRow{"HttpToHttps", false, true},
                                           RedirectRow{"HttpsToHttp", true, false}),
                         RowName{});

}  // namespace
}  // namespace zv::test
