// TLS certificates are checked: a server whose certificate no one trusts
// gets no request through, and the round says why.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zv::test
