// The main window's keys, through the window system's path: the selection
// moves, Enter opens the day's dialog, the Menu key and Shift+F10 the pop-up
// menu, F1 the About window, and the focus mark only outlines the day.
#include "tests/gui/MainWindowSupport.h"

#include <QMenu>

namespace zv::test {
namespace {

class KeysTest : public MainWindowTest {
protected:
    TFormMain& OpenFocused() {
        TFormMain& window = Open();
        window.activateWindow();
        window.ImageFront->setFocus();
        EXPECT_TRUE(WaitUntil([&] { return window.ImageFront->hasFocus(); }));
        return window;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Handle(), key, modifiers);
    }
    // What the control paints, focus mark included.
    QImage Painted() { return Window().ImageFront->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

struct KeyRow {
    const char* name;
    std::vector<Qt::Key> keys;
    const char* caption;
};
using test::PrintTo;

class KeySteps : public KeysTest, public testing::WithParamInterface<KeyRow> {};

TEST_P(KeySteps, MoveTheSelectedDay) {
    OpenFocused();
    for (Qt::Key key : GetParam().keys) Key(key);
    EXPECT_EQ(Caption(), Utf8(GetParam().caption));
    // The picture shows the new day's month with the day highlighted
    // (Saturdays and Sundays in the holiday row).
    const int day = Window().State().SelectedDay;
    const int weekday = DayOfWeek(Window().State().SelectedDate);
    const bool dayOff = weekday == 1 || weekday == 7;
    EXPECT_EQ(PictureAtDay(day),
              dayOff ? Selected(HolidayGlyph(day), HolidayMark()) : Selected(OrdinaryGlyph(day), OrdinaryMark()));
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, KeySteps,
    testing::Values(KeyRow{"Right", {Qt::Key_Right}, "2024年6月13日"}, KeyRow{"Left", {Qt::Key_Left}, "2024年6月11日"},
                    KeyRow{"Down", {Qt::Key_Down}, "2024年6月19日"}, KeyRow{"Up", {Qt::Key_Up}, "2024年6月5日"},
                    KeyRow{"DownIntoJuly", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "2024年7月3日"},
                    KeyRow{"UpIntoMay", {Qt::Key_Up, Qt::Key_Up}, "2024年5月29日"},
                    KeyRow{"PageDown", {Qt::Key_PageDown}, "2024年7月12日"},
                    KeyRow{"PageUp", {Qt::Key_PageUp}, "2024年5月12日"},
                    KeyRow{"HomeAfterMoves", {Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Home}, "2024年6月12日"}),
    RowName{});

TEST_F(KeysTest, PageDownClampsTheDay) {
    OpenFocused();
    Click(CellCentre(kYear, kMonth, 30));
    Key(Qt::Key_PageUp);  // 30 May
    Click(CellCentre(2024, 5, 31));
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Caption(), Utf8("2024年6月30日"));
}

TEST_F(KeysTest, EnterAndSpaceOpenTheSelectedDaysEntryDialog) {
    OpenFocused();
    Key(Qt::Key_Right);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        TDateTime edited = 0;
        DialogCloser closer([&](QDialog&) { edited = Window().State().SelectedDate; });
        Key(key);
        ASSERT_TRUE(closer.Closed()) << key;
        EXPECT_EQ(closer.ClassName(), QStringLiteral("zv::TFormInput"));
        EXPECT_EQ(edited, EncodeDate(2024, 6, 13));
    }
}

TEST_F(KeysTest, MenuKeyAndShiftF10OpenThePopUpAtTheSelectedDay) {
    TFormMain& window = OpenFocused();
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        Key(key, modifiers);
        ASSERT_TRUE(WaitUntil([&] { return window.PopupMenu1->isVisible(); })) << key;
        EXPECT_EQ(window.PopupMenu1->pos(), window.ImageFront->mapToGlobal(window.ImageFront->FocusMark().center()));
        window.PopupMenu1->hide();
    }
    Key(Qt::Key_F10);  // without Shift: nothing
    EXPECT_FALSE(window.PopupMenu1->isVisible());
}

TEST_F(KeysTest, F1ShowsTheAboutWindow) {
    TFormMain& window = OpenFocused();
    Key(Qt::Key_F1);
    ASSERT_NE(window.AboutWindow(), nullptr);
    EXPECT_TRUE(window.AboutWindow()->isVisible());
}

TEST_F(KeysTest, TheFocusMarkOutlinesTheSelectedDayAndNothingElse) {
    TFormMain& window = OpenFocused();
    const QImage bare = Painted();
    EXPECT_EQ(bare, window.ImageFront->Picture()) << "a mouse user sees the bare picture";
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);  // back on the 12th, the keyboard now in use
    const QImage marked = Painted();
    const QImage picture = window.ImageFront->Picture();
    ASSERT_EQ(marked.size(), picture.size());
    const QRect cell = window.ImageFront->FocusMark();
    const QPoint centre = CellCentre(kYear, kMonth, kToday);
    EXPECT_TRUE(cell.contains(centre));
    EXPECT_EQ(cell.size(), QSize(kCellWidth, kCellHeight));
    int changed = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool onOutline = cell.contains(x, y) && !cell.adjusted(1, 1, -1, -1).contains(x, y);
            if (marked.pixel(x, y) != picture.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(onOutline) << "changed at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(changed, (kCellWidth + kCellHeight) / 2);
    // A click hides the mark again.
    Click(CellCentre(kYear, kMonth, 20));
    EXPECT_EQ(Painted(), window.ImageFront->Picture());
}

}  // namespace
}  // namespace zv::test
