/*
 * Checks that CentreOnScreen puts the middle of a window's frame on the middle of its screen's
 * available area, both for a plain window that starts in the corner and for a dialog owned by it.
 */
#include "TestApplication.h"

#include "platform/widgets/CentreOnScreen.h"

#include <QDialog>
#include <QScreen>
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

}  // namespace
}  // namespace zv::test
