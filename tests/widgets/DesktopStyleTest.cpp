/*
 * Checks the desktop style by comparing rendered pictures. Menus are drawn with the application's
 * style and must look the same whether or not an item is checkable; scroll bars are drawn through
 * a style passed in, so DesktopStyle can be set against plain Fusion.
 */
#include "TestApplication.h"

#include "platform/widgets/DesktopStyle.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <memory>

namespace zv::test {
namespace {

// A two-item menu; the first item checkable (unchecked) or plain, the second
// checkable and checked, so both menus keep room for marks.
QImage MenuPicture(bool firstCheckable) {
    QMenu menu;
    QAction* first = menu.addAction(QStringLiteral("表示"));
    first->setCheckable(firstCheckable);
    QAction* second = menu.addAction(QStringLiteral("非表示"));
    second->setCheckable(true);
    second->setChecked(true);
    // Lets the style prepare the menu before its size is asked for; the menu is never shown, so
    // nothing else would have done it by then.
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    return menu.grab().toImage();
}

TEST(DesktopStyleTest, AnUncheckedMenuItemShowsNoEmptyBox) {
    TestApplication();
    // The menus use the application's style, so with another one the comparison would say nothing
    // about DesktopStyle.
    ASSERT_NE(dynamic_cast<const DesktopStyle*>(QApplication::style()), nullptr);
    const QImage unchecked = MenuPicture(true);
    const QImage plain = MenuPicture(false);
    ASSERT_EQ(unchecked.size(), plain.size());
    EXPECT_EQ(unchecked, plain);
}

QImage ScrollBarPicture(QStyle& style, bool focused) {
    QScrollBar bar(Qt::Horizontal);
    bar.resize(200, 17);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.rect = QRect(0, 0, 200, 17);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 100;
    option.sliderPosition = option.sliderValue = 10;
    option.pageStep = 10;
    option.subControls = QStyle::SC_All;
    // The bar is neither shown nor focused; the state is set by hand, so the pictures do not
    // depend on the window system's focus.
    option.state |= QStyle::State_Horizontal | QStyle::State_Enabled;
    if (focused) option.state |= QStyle::State_HasFocus;
    QImage picture(200, 17, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, and any left unpainted would make the comparisons
    // random.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
    return picture;
}

TEST(DesktopStyleTest, AFocusedScrollBarShowsItsFocus) {
    TestApplication();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    // What Fusion alone does: the same picture, focused or not.
    EXPECT_EQ(ScrollBarPicture(*fusion, false), ScrollBarPicture(*fusion, true));
    DesktopStyle desktop;
    EXPECT_NE(ScrollBarPicture(desktop, false), ScrollBarPicture(desktop, true));
}

}  // namespace
}  // namespace zv::test
