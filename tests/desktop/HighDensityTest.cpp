// Korvel on a screen of any device pixel ratio. CTest runs this program once
// with QT_SCALE_FACTOR=1 and once with QT_SCALE_FACTOR=2 (the ratio must be
// set before the application object exists). At either ratio the calendar
// picture is drawn pixel for pixel (each picture pixel a whole square of
// screen pixels, nothing blended), every screen pixel under a picture pixel
// picks that picture pixel, and the dialogs keep their layout in
// device-independent pixels while Qt draws them at the screen's density.
#include "tests/gui/MainWindowSupport.h"

#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

// The ratio CTest asked for; 1 when none was.
int AskedRatio() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1 : static_cast<int>(std::lround(factor.toDouble()));
}

// A wallpaper of single-pixel checks: any smoothing would blend neighbours.
QRgb CheckColour(int x, int y) { return (x + y) % 2 == 0 ? qRgb(0xF0, 0xE0, 0x10) : qRgb(0x10, 0x20, 0xC0); }

class HiDpiTest : public MainWindowTest {
protected:
    void WriteCheckedWallpaper() {
        QImage wall(kWallWidth, kWallHeight, QImage::Format_RGB32);
        for (int y = 0; y < kWallHeight; ++y)
            for (int x = 0; x < kWallWidth; ++x) wall.setPixel(x, y, CheckColour(x, y));
        ASSERT_TRUE(wall.save(QtPath(folder_.PathOf("Wall.bmp")), "BMP"));
    }

    // A press and release of the left button at a position between logical
    // pixels, given to the window as the window system gives it: the widget
    // under the point gets it at that point.
    void ClickAt(QPointF at) {
        QWindow* window = Handle();
        // Whole-pixel mapping of the window's corner, so the fraction stays.
        const QPointF global = QPointF(window->mapToGlobal(QPoint(0, 0))) + at;
        QMouseEvent move(QEvent::MouseMove, at, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QGuiApplication::sendEvent(window, &move);
        QGuiApplication::sendEvent(window, &press);
        QGuiApplication::sendEvent(window, &release);
    }
};

TEST_F(HiDpiTest, RunsAtTheRatioAsked) {
    TFormMain& window = Open();
    EXPECT_EQ(window.devicePixelRatio(), AskedRatio());
    // The window keeps the wallpaper's size in device-independent pixels.
    EXPECT_EQ(window.size(), QSize(kWallWidth, kWallHeight));
}

TEST_F(HiDpiTest, PictureIsDrawnPixelForPixel) {
    WriteCheckedWallpaper();
    TFormMain& window = Open();
    const int ratio = AskedRatio();
    const QImage& picture = window.ImageFront->Picture();
    ASSERT_EQ(picture.size(), QSize(kWallWidth, kWallHeight));

    const QImage shot = window.ImageFront->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), picture.size() * ratio);
    int blended = 0;
    QString first;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = picture.pixel(x, y);
            for (int dy = 0; dy < ratio; ++dy) {
                for (int dx = 0; dx < ratio; ++dx) {
                    if (shot.pixel(x * ratio + dx, y * ratio + dy) == want) continue;
                    if (blended++ == 0) first = QStringLiteral("(%1, %2)").arg(x).arg(y);
                }
            }
        }
    }
    EXPECT_EQ(blended, 0) << "screen pixels differing from their picture pixel, first at picture pixel "
                          << first.toStdString();
}

// Every screen pixel of a picture pixel: the click lands on the pixel's left
// or top edge, or that many screen pixels further in.
struct ClickRow {
    const char* name;
    int day;
    bool rightEdge;   // the cell's last pixel column, else its first
    bool bottomEdge;  // the cell's last pixel row, else its first
};

class HiDpiClickTest : public HiDpiTest, public ::testing::WithParamInterface<ClickRow> {};

TEST_P(HiDpiClickTest, EveryScreenPixelPicksItsPicturePixel) {
    const ClickRow& row = GetParam();
    TFormMain& window = Open();
    const int ratio = AskedRatio();
    const QPoint centre = CellCentre(kYear, kMonth, row.day);
    const QPoint cellTopLeft(centre.x() - kCellWidth / 2, centre.y() - kCellHeight / 2);
    const QPoint pixel(cellTopLeft.x() + (row.rightEdge ? kCellWidth - 1 : 0),
                       cellTopLeft.y() + (row.bottomEdge ? kCellHeight - 1 : 0));

    for (int dy = 0; dy < ratio; ++dy) {
        for (int dx = 0; dx < ratio; ++dx) {
            SCOPED_TRACE(testing::Message() << "screen pixel +" << dx << ", +" << dy);
            // Start each click from another day, so a pick is seen.
            window.N4->trigger();
            ASSERT_EQ(window.State().SelectedDay, kToday);
            const QPointF at(pixel.x() + static_cast<double>(dx) / ratio, pixel.y() + static_cast<double>(dy) / ratio);
            ClickAt(at);
            EXPECT_EQ(window.State().SelectedDay, row.day);
            EXPECT_EQ(window.State().MouseX, pixel.x());
            EXPECT_EQ(window.State().MouseY, pixel.y());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HiDpi, HiDpiClickTest,
                         ::testing::Values(ClickRow{"TopLeftPixel", 18, false, false},
                                           ClickRow{"RightEdge", 18, true, false},
                                           ClickRow{"BottomEdge", 18, false, true},
                                           ClickRow{"BottomRightPixel", 18, true, true},
                                           ClickRow{"SaturdayRightEdge", 22, true, true}),
                         RowName{});

// Hiding and showing the title bar makes the native window anew; clicks
// must stay exact on the new one.
TEST_F(HiDpiTest, ClicksStayExactAfterTheFrameChanges) {
    TFormMain& window = Open();
    const int ratio = AskedRatio();
    const QPoint centre = CellCentre(kYear, kMonth, 18);
    // The cell's last screen pixel, bottom right.
    const QPointF last(centre.x() + kCellWidth / 2 - 1 + (ratio - 1.0) / ratio,
                       centre.y() + kCellHeight / 2 - 1 + (ratio - 1.0) / ratio);
    for (QAction* frame : {window.N5S2, window.N5S1}) {
        SCOPED_TRACE(frame->objectName().toStdString());
        frame->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.N4->trigger();
        ClickAt(last);
        EXPECT_EQ(window.State().SelectedDay, 18);
    }
}

// The dialogs are laid out in device-independent pixels: at any ratio their
// controls keep their design places and Qt draws them at the screen's density.
TEST_F(HiDpiTest, DialogsScaleWithTheScreen) {
    TFormMain& window = Open();
    const int ratio = AskedRatio();

    TFormOption option(window.State(), window.ImageFront->size(), &window);
    TFormInput entry(window.State(), &window);
    window.About1->trigger();
    ASSERT_NE(FormInfo, nullptr);
    QWidget* const dialogs[] = {&option, &entry, FormInfo};
    for (QWidget* dialog : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(dialog->devicePixelRatio(), ratio);
        const QPixmap shot = dialog->grab();
        EXPECT_EQ(shot.size(), dialog->size() * ratio);
        EXPECT_EQ(shot.devicePixelRatio(), ratio);
    }
    EXPECT_EQ(option.size(), QSize(537, 237));
    EXPECT_EQ(option.Button1->geometry(), QRect(8, 208, 97, 25));
    EXPECT_EQ(entry.size(), QSize(382, 347));
    EXPECT_EQ(entry.ButtonP1->geometry(), QRect(7, 48, 75, 25));
    option.close();
    entry.close();
}

}  // namespace
}  // namespace zv::test
