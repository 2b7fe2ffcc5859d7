#include <QSignalSpy>

#include <gtest/gtest.h>

#include "platform/widgets/DayTurnWatch.h"
#include "tests/widgets/TestApplication.h"

namespace zv::test {
namespace {

class DayTurnWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        Pin(46344);
    }
    void TearDown() override { SetTodayForTesting(nullptr); }
    void Pin(TDateTime day) {
        today_ = day;
        SetTodayForTesting([this] { return today_; });
    }
    TDateTime today_ = 0;
};

TEST_F(DayTurnWatchTest, TellsEachChangeOfTheDateOnce) {
    DayTurnWatch watch;
    QSignalSpy turned(&watch, &DayTurnWatch::DayTurned);
    watch.Check();
    EXPECT_EQ(turned.count(), 0);
    Pin(46345);
    watch.Check();
    watch.Check();
    ASSERT_EQ(turned.count(), 1);
    EXPECT_EQ(turned.at(0).at(0).toDouble(), 46344);
    EXPECT_EQ(turned.at(0).at(1).toDouble(), 46345);
    // A clock set back turns the day back.
    Pin(46300);
    watch.Check();
    ASSERT_EQ(turned.count(), 2);
    EXPECT_EQ(watch.Day(), 46300);
}

}  // namespace
}  // namespace zv::test
