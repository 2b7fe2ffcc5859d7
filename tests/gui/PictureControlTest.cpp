// The picture control as the window system gets it: the picture where it
// lies, the window's own colour wherever no picture covers the control.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "forms/PictureControl.h"
#include "tests/support/RowName.h"
#include "tests/support/WaitUntil.h"
#include "tests/widgets/TestApplication.h"

namespace zv::test {
namespace {

constexpr QRgb kWindowColour = 0xFFC0C0C0u;
constexpr std::uint32_t kPictureColour = 0xFF2050A0u;
constexpr int kWidth = 60, kHeight = 40;

Raster Filled(int width, int height) {
    Raster picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.SetPixel(x, y, kPictureColour);
    return picture;
}

struct CoverRow {
    const char* name;
    QSize first;   // the picture shown first
    QSize second;  // the one shown after it, painted in the same window
    QSize control;
};

class PictureCoverTest : public ::testing::TestWithParam<CoverRow> {};

// The window's pixels as painted into its backing store (not a fresh
// rendering), after the second picture's paint.
TEST_P(PictureCoverTest, TheWindowShowsWhereThePictureEnds) {
    TestApplication();
    const CoverRow& row = GetParam();
    QWidget window;
    window.setFixedSize(kWidth, kHeight);
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(kWindowColour));
    window.setPalette(colours);
    window.setAutoFillBackground(true);
    auto* control = new TPictureControl(&window);
    control->setGeometry(QRect(QPoint(0, 0), row.first));
    control->ShowPicture(Filled(row.first.width(), row.first.height()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    control->setGeometry(QRect(QPoint(0, 0), row.control));
    control->ShowPicture(Filled(row.second.width(), row.second.height()));
    window.repaint();

    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    ASSERT_EQ(shown.size(), QSize(kWidth, kHeight));
    for (const QPoint at : {QPoint(0, 0), QPoint(kWidth - 1, kHeight - 1), QPoint(kWidth / 2, kHeight / 2 + 5)}) {
        const bool onPicture = at.x() < row.second.width() && at.y() < row.second.height() &&
                               at.x() < row.control.width() && at.y() < row.control.height();
        EXPECT_EQ(shown.pixel(at), onPicture ? kPictureColour : kWindowColour) << at.x() << "," << at.y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureCoverTest,
    ::testing::Values(CoverRow{"CoversTheWindow", {kWidth, kHeight}, {kWidth, kHeight}, {kWidth, kHeight}},
                      CoverRow{"SmallerThanTheControl", {kWidth, kHeight}, {30, 20}, {kWidth, kHeight}},
                      CoverRow{"ControlGrownPastThePicture", {30, 20}, {30, 20}, {kWidth, kHeight}},
                      CoverRow{"LargerThanTheControl", {30, 20}, {kWidth * 2, kHeight * 2}, {30, 20}},
                      CoverRow{"NoPictureAfterOne", {kWidth, kHeight}, {0, 0}, {kWidth, kHeight}}),
    RowName{});

}  // namespace
}  // namespace zv::test
