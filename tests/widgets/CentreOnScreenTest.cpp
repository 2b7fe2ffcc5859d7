#include "TestApplication.h"

#include "platform/widgets/CentreOnScreen.h"
#include "tests/support/RowName.h"

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace zv::test {
namespace {

TEST(CentreOnScreen, PutsAWindowAndAnOwnedDialogInTheMiddleOfTheFreeScreen) {
    TestApplication();
    QWidget owner;
    owner.resize(300, 200);
    owner.move(0, 0);
    QDialog dialog(&owner);
    dialog.resize(382, 347);
    for (QWidget* window : {&owner, static_cast<QWidget*>(&dialog)}) {
        CentreOnScreen(*window);
        const QRect area = window->screen()->availableGeometry();
        EXPECT_EQ(window->frameGeometry().center(), area.center()) << window->metaObject()->className();
    }
}

struct OwnerRow {
    const char* name;
    QPoint ownerAt;
    bool pushedBack;  // the dialog's frame lies at the screen's edge, not over the owner's middle
};
using test::PrintTo;

class OverOwner : public testing::TestWithParam<OwnerRow> {};

TEST_P(OverOwner, CentresTheDialogOnItsOwnerAndKeepsItOnTheScreen) {
    TestApplication();
    QWidget owner;
    owner.setFixedSize(300, 200);
    owner.move(GetParam().ownerAt);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QDialog dialog(&owner);
    dialog.setFixedSize(100, 80);
    dialog.show();  // its frame known, as the window system tells it
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CentreOverOwner(dialog);
    const QRect area = owner.screen()->availableGeometry();
    const QRect frame = dialog.frameGeometry();
    if (GetParam().pushedBack) {
        EXPECT_TRUE(area.contains(frame)) << "dialog at " << frame.x() << "," << frame.y();
        EXPECT_TRUE(frame.left() == area.left() || frame.right() == area.right());
        EXPECT_TRUE(frame.top() == area.top() || frame.bottom() == area.bottom());
    } else {
        EXPECT_EQ(frame.center(), owner.frameGeometry().center());
    }
}

INSTANTIATE_TEST_SUITE_P(CentreOnScreen, OverOwner,
                         testing::Values(OwnerRow{"InTheMiddleOfTheOwner", {200, 100}, false},
                                         OwnerRow{"PushedBackFromTheTopLeft", {-250, -150}, true},
                                         OwnerRow{"PushedBackFromTheBottomRight", {5000, 5000}, true}),
                         RowName{});

TEST(CentreOnScreen, ADialogWithoutAShownOwnerGoesToTheMiddleOfTheScreen) {
    TestApplication();
    QWidget owner;
    QDialog dialog(&owner);
    dialog.resize(120, 90);
    CentreOverOwner(dialog);
    EXPECT_EQ(dialog.frameGeometry().center(), dialog.screen()->availableGeometry().center());
}

}  // namespace
}  // namespace zv::test
