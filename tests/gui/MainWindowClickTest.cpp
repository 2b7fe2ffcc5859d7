// The picture under the mouse: day picks, month corners, empty cells, the
// pop-up menu, double clicks and the slot labels over the picture.
#include "tests/gui/MainWindowSupport.h"

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace zv::test {
namespace {

using test::PrintTo;

using ClickTest = MainWindowTest;

// Drives the main window with mouse events and checks what the user would see: the caption, pixels
// of the picture, the pop-up menu, the entry dialog, labels and tool tips. The tests share the
// fixture's folder_, which supplies the files the window reads, and boxes_, which collects the
// error boxes it shows. Options, plans and a broken start folder are therefore set up before
// Open(). A click goes through the picture to a day, a month corner or nothing, unless a slot
// label lies on top and takes it. Where a click opens a dialog, a DialogCloser must already exist,
// because the click returns only once the dialog has closed.
TEST_F(ClickTest, StartsOnTodayWithThePictureFillingTheWindow) {
    TFormMain& window = Open();
    EXPECT_EQ(Caption(), Utf8("2024年6月12日"));
    EXPECT_EQ(window.size(), QSize(kWallWidth, kWallHeight));
    EXPECT_EQ(window.ImageFront->geometry(), QRect(0, 0, kWallWidth, kWallHeight));
    EXPECT_EQ(window.pos(), QPoint(40, 30));  // from Option.dat

    // The picture is on screen unscaled at (0, 0): today's cell carries the
    // mark, 1 June (a Saturday) the holiday glyph, the empty cells and the
    // space outside the grid the wallpaper.
    const QImage screen = window.grab().toImage();
    const QPoint today = CellCentre(kYear, kMonth, kToday);
    // The expected pixel is the day's glyph combined with the mark, so it fails if either layer is
    // missing.
    EXPECT_EQ(screen.pixel(today), Selected(OrdinaryGlyph(12), OrdinaryMark()));
    EXPECT_EQ(screen.pixel(CellCentre(kYear, kMonth, 1)), HolidayGlyph(1));
    // The neighbour of today has its plain glyph, so the mark does not spill out of its cell.
    EXPECT_EQ(screen.pixel(CellCentre(kYear, kMonth, 13)), OrdinaryGlyph(13));
    // June 2024 begins on a Saturday, the seventh column, so the first six cells of the top row
    // hold no day and this point in the first one shows the wallpaper.
    EXPECT_EQ(screen.pixel(QPoint(kCalendarX + 5, kCalendarY + 5)), WallColour());  // empty cell
    EXPECT_EQ(screen.pixel(QPoint(kWallWidth - 1, kWallHeight - 1)), WallColour());
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ClickTest, WindowIsFixedWithCloseBoxOnly) {
    TFormMain& window = Open();
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    // Equal minimum and maximum sizes are what stop the user from resizing the window; the flags
    // above only take away the buttons.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.font().pointSize(), 9);
    // QFont::family() gives back the family that was asked for, so this holds even where the font
    // is not installed and Qt draws with another one. The name has full-width letters and must
    // match character for character.
    EXPECT_EQ(window.font().family(), Utf8("ＭＳ Ｐゴシック"));
}

// One press on a freshly opened window, with 12 June 2024 selected. A row whose caption is still
// the 12th says that the press hit nothing.
struct PressRow {
    const char* name;
    QPoint at;
    Qt::MouseButton button;
    const char* caption;  // after the press
};

// Adds the row parameter to the window fixture, so each row gets its own window and folder and no
// press carries over to the next.
class PressTest : public MainWindowTest, public ::testing::WithParamInterface<PressRow> {};

TEST_P(PressTest, ActsOnTheCalendar) {
    Open();
    Click(GetParam().at, GetParam().button);
    EXPECT_EQ(Caption(), Utf8(GetParam().caption));
    EXPECT_TRUE(boxes_.Shown().empty());
}

// The rows sit on the edges of the hit areas. The previous corner reaches x = kCellWidth - 1,
// while the next corner starts at kWallWidth - kCellWidth + 1, and the pixel before that does
// nothing. Day -4 lies five cells before the 1st, in the Monday column of the top row, and day 31
// is the cell after Sunday the 30th. The points at 7 columns and 6 rows are the first ones past
// the grid.
INSTANTIATE_TEST_SUITE_P(
    Picture, PressTest,
    ::testing::Values(
        PressRow{"LeftOnADay", CellCentre(kYear, kMonth, 18), Qt::LeftButton, "2024年6月18日"},
        PressRow{"MiddleOnADay", CellCentre(kYear, kMonth, 30), Qt::MiddleButton, "2024年6月30日"},
        PressRow{"CellTopLeftPixel", QPoint(kCalendarX + 6 * kCellWidth, kCalendarY), Qt::LeftButton, "2024年6月1日"},
        PressRow{"PreviousCornerLeftEdge", QPoint(0, 1), Qt::LeftButton, "2024年5月12日"},
        PressRow{"PreviousCornerLastPixel", QPoint(kCellWidth - 1, kCellHeight - 1), Qt::LeftButton, "2024年5月12日"},
        PressRow{"NextCorner", QPoint(kWallWidth - kCellWidth + 1, 0), Qt::LeftButton, "2024年7月12日"},
        PressRow{"JustLeftOfNextCorner", QPoint(kWallWidth - kCellWidth, 0), Qt::LeftButton, "2024年6月12日"},
        PressRow{"EmptyCellBeforeTheFirst", CellCentre(kYear, kMonth, -4), Qt::LeftButton, "2024年6月12日"},
        PressRow{"EmptyCellAfterTheLast", CellCentre(kYear, kMonth, 31), Qt::LeftButton, "2024年6月12日"},
        PressRow{"RightOfTheGrid", QPoint(kCalendarX + 7 * kCellWidth, 60), Qt::LeftButton, "2024年6月12日"},
        PressRow{"BelowTheGrid", QPoint(100, kCalendarY + 6 * kCellHeight), Qt::LeftButton, "2024年6月12日"}),
    RowName{});

TEST_F(ClickTest, PickingADayMovesTheMarkAndNothingElse) {
    TFormMain& window = Open();
    // QImage is implicitly shared with copy on write, so this copy keeps the old pixels when the
    // window draws a new picture.
    const QImage before = window.ImageFront->Picture();
    Click(CellCentre(kYear, kMonth, 18));
    const QImage after = window.ImageFront->Picture();
    EXPECT_EQ(PictureAtDay(18), Selected(OrdinaryGlyph(18), OrdinaryMark()));
    // The old cell must return to its bare glyph; a mark drawn over the previous picture without
    // restoring it would leave two marks.
    EXPECT_EQ(PictureAtDay(12), OrdinaryGlyph(12));

    // Only the two cells differ.
    const QRect cell12(CellCentre(kYear, kMonth, 12) - QPoint(15, 10), QSize(kCellWidth, kCellHeight));
    const QRect cell18(CellCentre(kYear, kMonth, 18) - QPoint(15, 10), QSize(kCellWidth, kCellHeight));
    // Counts the changed pixels and compares once at the end, so a wrong redraw gives one failure
    // with a number instead of one for each pixel.
    int outside = 0;
    for (int y = 0; y < kWallHeight; ++y)
        for (int x = 0; x < kWallWidth; ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !cell12.contains(x, y) && !cell18.contains(x, y)) ++outside;
    EXPECT_EQ(outside, 0);
}

TEST_F(ClickTest, EmptyCellLeavesSelectionAndPicture) {
    TFormMain& window = Open();
    const QImage before = window.ImageFront->Picture();
    Click(CellCentre(kYear, kMonth, 0));
    EXPECT_EQ(window.ImageFront->Picture(), before);
    EXPECT_EQ(window.State().SelectedDay, kToday);
}

TEST_F(ClickTest, RightClickSelectsTheDayThenOpensTheMenu) {
    TFormMain& window = Open();
    // A QPointer becomes null if the menu object is deleted.
    QPointer<QMenu> menu = window.PopupMenu1;
    Click(CellCentre(kYear, kMonth, 20), Qt::RightButton);
    EXPECT_EQ(Caption(), Utf8("2024年6月20日"));
    // The click has returned while the menu is still up, so the menu must be opened without
    // waiting for a choice. A blocking call would hang the test inside Click.
    ASSERT_TRUE(menu->isVisible());

    std::vector<std::pair<QString, QString>> items;
    for (QAction* item : menu->actions()) {
        items.emplace_back(item->objectName(), item->text());
        EXPECT_TRUE(item->shortcut().isEmpty());
        EXPECT_FALSE(item->isSeparator());
    }
    // Object names are compared along with the texts, and the order counts, so adding, moving or
    // renaming an item means changing this list.
    const std::vector<std::pair<QString, QString>> expected{
        {"N4", Utf8("今日の表示")},       {"N2", Utf8("次の月")},   {"N3", Utf8("前の月")},
        {"N5", Utf8("タイトルバー表示")}, {"N1", Utf8("環境設定")}, {"About1", Utf8("バージョン情報")},
        {"Exit1", Utf8("終了")}};
    EXPECT_EQ(items, expected);
    ASSERT_NE(window.N5, nullptr);
    // N5 is a submenu. The size is asserted first because the next lines index both of its items.
    ASSERT_EQ(window.N5->actions().size(), 2);
    EXPECT_EQ(window.N5->actions()[0]->text(), Utf8("表示"));
    EXPECT_EQ(window.N5->actions()[1]->text(), Utf8("非表示"));
    // The two items show the state of the title bar, which is visible at the start, so exactly one
    // is checked.
    EXPECT_TRUE(window.N5S1->isChecked());
    EXPECT_FALSE(window.N5S2->isChecked());
    // An open pop-up takes the mouse input, so it is closed before the test ends.
    menu->close();
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(ClickTest, RightClickInACornerStepsThenOpensTheMenu) {
    TFormMain& window = Open();
    Click(QPoint(1, 1), Qt::RightButton);
    // The right button steps the month as the left one does, from June to May, and opens the menu
    // as well.
    EXPECT_EQ(Caption(), Utf8("2024年5月12日"));
    EXPECT_TRUE(window.PopupMenu1->isVisible());
    window.PopupMenu1->close();
}

// A double click is two presses, each of which may act by itself. The caption therefore shows the
// effect of both, and opensEntryDialog whether the pair also counted as a double click on a day.
struct DoubleRow {
    const char* name;
    QPoint at;
    Qt::MouseButton button;
    bool opensEntryDialog;
    const char* caption;  // after the double click
};

class DoubleClickTest : public MainWindowTest, public ::testing::WithParamInterface<DoubleRow> {};

TEST_P(DoubleClickTest, OpensTheEntryDialogOnlyOnADay) {
    TFormMain& window = Open();
    bool globalWhileOpen = false;
    // Runs while the dialog is open, the only time FormInput can be checked against it. The global
    // must point to this dialog, and the main window must be its parent.
    DialogCloser closer(
        [&](QDialog& dialog) { globalWhileOpen = FormInput == &dialog && dialog.parentWidget() == &window; });
    DoubleClick(GetParam().at, GetParam().button);
    EXPECT_EQ(closer.Closed(), GetParam().opensEntryDialog);
    // Without a dialog the closer has no class name to compare and the callback has not run.
    if (GetParam().opensEntryDialog) {
        EXPECT_EQ(closer.ClassName(), QStringLiteral("zv::TFormInput"));
        EXPECT_TRUE(globalWhileOpen);
    }
    // The global must be cleared after the dialog returns, or it would point to a dialog that is
    // gone.
    EXPECT_EQ(FormInput, nullptr);
    EXPECT_EQ(Caption(), Utf8(GetParam().caption));
    EXPECT_TRUE(boxes_.Shown().empty());
}

// In the next corner two steps lead from June over July to August, and the middle button in the
// previous corner leads to April. On a day the second middle press just selects the 25th again.
INSTANTIATE_TEST_SUITE_P(
    Picture, DoubleClickTest,
    ::testing::Values(
        DoubleRow{"LeftOnADay", CellCentre(kYear, kMonth, 25), Qt::LeftButton, true, "2024年6月25日"},
        DoubleRow{"LeftOnAnEmptyCell", CellCentre(kYear, kMonth, 0), Qt::LeftButton, false, "2024年6月12日"},
        // Both presses step: the corner is no cell, so no dialog.
        DoubleRow{"LeftOnTheNextCorner", QPoint(kWallWidth - 2, 2), Qt::LeftButton, false, "2024年8月12日"},
        DoubleRow{"MiddleIsTwoPresses", QPoint(2, 2), Qt::MiddleButton, false, "2024年4月12日"},
        DoubleRow{"MiddleOnADayOpensNothing", CellCentre(kYear, kMonth, 25), Qt::MiddleButton, false, "2024年6月25日"}),
    RowName{});

TEST_F(ClickTest, EntryDialogReturnSortsPurgesSavesAndRefreshes) {
    // Out of order, and one line older than the 30 days kept.
    folder_.WriteLines("Plan.txt", {PlanLine(2024, 6, 26, 0, "後の予定"), PlanLine(2024, 6, 25, 0, "当日の予定"),
                                    PlanLine(2024, 4, 1, 0, "古い予定")});
    Open();
    DialogCloser closer;
    DoubleClick(CellCentre(kYear, kMonth, 25));
    ASSERT_TRUE(closer.Closed());
    // The dialog was closed without any edit, so the sorting and purging come from its return
    // alone. 1 April is more than 30 days before both today and the picked day, so its line goes.
    EXPECT_EQ(folder_.ReadLines("Plan.txt"),
              (std::vector<std::string>{PlanLine(2024, 6, 25, 0, "当日の予定"), PlanLine(2024, 6, 26, 0, "後の予定")}));
    // The double click selected the 25th. Label 1 shows the plan of that day and label 2 the plan
    // of the next, so both texts also show that the slots were refreshed.
    EXPECT_EQ(Window().Label1->text(), Utf8("当日の予定"));
    EXPECT_EQ(Window().Label2->text(), Utf8("後の予定"));
}

TEST_F(ClickTest, LabelClicksCycleThroughTheSlotTexts) {
    // The plan of 15 June is written with a 3 and already appears on the 12th, with the days left
    // added: 15 - 12 = 3. Together with the two plans of the day, label 1 has three texts to go
    // through.
    folder_.WriteLines("Plan.txt", {PlanLine(2024, 6, 12, 0, "一つ目"), PlanLine(2024, 6, 12, 0, "二つ目"),
                                    PlanLine(2024, 6, 15, 3, "三日後")});
    TFormMain& window = Open();
    TSlotLabel* label1 = window.Label1;
    EXPECT_EQ(label1->text(), Utf8("一つ目"));
    EXPECT_TRUE(label1->font().bold());
    EXPECT_EQ(label1->toolTip(), Utf8("今日の予定"));
    EXPECT_EQ(window.Label2->toolTip(), Utf8("明日の予定"));

    const QPoint onLabel1 = label1->geometry().center();
    Click(onLabel1);
    EXPECT_EQ(label1->text(), Utf8("二つ目"));
    EXPECT_TRUE(label1->font().bold());
    Click(onLabel1);
    EXPECT_EQ(label1->text(), Utf8("三日後 残り3日"));
    Click(onLabel1);
    EXPECT_EQ(label1->text(), Utf8("一つ目"));
    // The third click wraps round to the first text, now no longer bold. Bold thus depends on how
    // far the user has clicked, not on which text is shown.
    EXPECT_FALSE(label1->font().bold());

    // A right click on a label opens nothing and cycles nothing.
    Click(onLabel1, Qt::RightButton);
    EXPECT_FALSE(window.PopupMenu1->isVisible());
    EXPECT_EQ(label1->text(), Utf8("一つ目"));

    // A double click shows the next text once.
    DoubleClick(onLabel1);
    EXPECT_EQ(label1->text(), Utf8("二つ目"));
}

TEST_F(ClickTest, LabelOverADayTakesTheClick) {
    // Label 1 over the second and third weeks, opaque and red on yellow.
    folder_.WriteOptions([](OptionValues& values) {
        values.Label1.Top = kCalendarY + kCellHeight;
        values.Label1.Height = 2 * kCellHeight;
        values.Label1.Transparent = false;
        // The lowest byte is red, so 0x00FFFF has red 255, green 255 and blue 0. Read as an
        // ordinary RGB number it would be cyan.
        values.Label1.Color = 0x00FFFF;      // yellow (blue in the top byte)
        values.Label1.FontColor = 0x0000FF;  // red
        values.Label1.FontSize = 14;
    });
    folder_.WriteLines("Plan.txt", {PlanLine(2024, 6, 12, 0, "一つ目"), PlanLine(2024, 6, 12, 0, "二つ目")});
    TFormMain& window = Open();
    EXPECT_TRUE(window.Label1->autoFillBackground());
    EXPECT_EQ(window.Label1->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(window.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(window.Label1->font().pointSize(), 14);
    // The bottom right corner of the label is away from its text, so the pixel read there is the
    // background.
    EXPECT_EQ(window.grab().toImage().pixel(window.Label1->geometry().bottomRight() - QPoint(1, 1)), qRgb(255, 255, 0));

    // The label starts one row below the top of the grid and is two rows high, so it covers 2 to
    // 15 June. The click on the 10th changes the label's text and leaves the 12th selected.
    Click(CellCentre(kYear, kMonth, 10));  // under the label
    EXPECT_EQ(Caption(), Utf8("2024年6月12日"));
    EXPECT_EQ(window.Label1->text(), Utf8("二つ目"));
}

TEST_F(ClickTest, SystemColoursFollowThePalette) {
    folder_.WriteOptions([](OptionValues& values) {
        values.Label2.Transparent = false;
        // The high bit marks a system colour, with its index in the low bits. The value is above
        // the largest std::int32_t, and the cast keeps its bits as a negative number.
        values.Label2.Color = static_cast<std::int32_t>(0x8000000F);      // button face
        values.Label2.FontColor = static_cast<std::int32_t>(0x80000008);  // window text
    });
    TFormMain& window = Open();
    EXPECT_EQ(window.Label2->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(window.Label2->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText));
}

TEST_F(ClickTest, FailingRefreshIsShownAndTheWindowGoesOn) {
    // The first field must be a number, so the first refresh already fails on this line while the
    // window opens.
    folder_.WriteLines("Plan.txt", {"x:0:壊れた行:"});
    TFormMain& window = Open();
    // An ASSERT ends the test here, so the next line cannot index an empty list.
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "'x' は整数ではありません.");
    EXPECT_EQ(Caption(), QStringLiteral("Zelvanto"));  // the refresh stopped before the caption

    boxes_.Clear();
    // A day would start another refresh of the same broken line and bring up a second box.
    Click(CellCentre(kYear, kMonth, 0), Qt::RightButton);  // an empty cell: no refresh, menu opens
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_TRUE(window.PopupMenu1->isVisible());
    window.PopupMenu1->close();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ClickTest, MissingWallpaperShowsOneBoxAndTheDesignWindow) {
    std::filesystem::remove(folder_.PathOf("Wall.bmp"));
    TFormMain& window = Open();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].caption, "Zelvanto");
    EXPECT_EQ(boxes_.Shown()[0].text, "ファイル " + folder_.Dir() + "Wall.bmp は開けません.");
    EXPECT_EQ(Caption(), QStringLiteral("Zelvanto"));
    // With no picture to take a size from, the window and its labels keep the values they were
    // designed with.
    EXPECT_EQ(window.size(), QSize(492, 508));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Label1"));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("Label2"));
    EXPECT_TRUE(window.ImageFront->Picture().isNull());

    boxes_.Clear();
    // The first point would be the previous month's corner if there were a picture; without one,
    // no press selects or steps anything.
    for (QPoint at : {QPoint(0, 1), QPoint(20, 30), QPoint(100, 100)}) Click(at);
    EXPECT_EQ(Caption(), QStringLiteral("Zelvanto"));
    EXPECT_TRUE(boxes_.Shown().empty());

    // The menu still works, and its refresh sets the caption.
    window.N2->trigger();
    EXPECT_EQ(Caption(), Utf8("2024年7月12日"));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ClickTest, UnreadableStartFolderLeavesTheErrorCaption) {
    // A current folder that was removed cannot be read back.
    TempFolder gone;
    // Must come before Open(), since the window reads the current folder as it starts. The folder
    // can be removed while in use on POSIX systems.
    std::filesystem::current_path(gone.Dir());
    ASSERT_TRUE(std::filesystem::remove(gone.Dir()));
    Open();
    EXPECT_EQ(Caption(), Utf8("エラー"));
    ASSERT_EQ(boxes_.Shown().size(), 1u);  // the wallpaper, looked for where nothing can be
    // The name looked for is Wall.jpg and not the fixture's Wall.bmp, because the fixture's
    // options cannot be found from here.
    EXPECT_NE(boxes_.Shown()[0].text.find("Wall.jpg"), std::string::npos);
}

// ---- national holidays ----

TEST_F(ClickTest, ANationalHolidayIsADayOffAndItsNameShowsWhereThePointerRests) {
    folder_.WriteOptions([](OptionValues& values) { values.NationalHolidays = true; });
    TFormMain& window = Open();
    window.N2->trigger();  // July 2024: 海の日 on Monday the 15th
    ASSERT_EQ(window.State().SelectedMonth, 7);
    EXPECT_EQ(PictureAtDay(15), HolidayGlyph(15));
    EXPECT_EQ(PictureAtDay(16), OrdinaryGlyph(16));

    const QPoint holiday = CellCentre(2024, 7, 15);
    QTest::mouseMove(Handle(), holiday);
    EXPECT_EQ(window.ImageFront->toolTip(), Utf8("海の日"));
    // What Qt sends once the pointer has rested.
    QHelpEvent rest(QEvent::ToolTip, holiday, window.ImageFront->mapToGlobal(holiday));
    QApplication::sendEvent(window.ImageFront, &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Utf8("海の日"));

    // On to a working day the name goes at once, not when the tip times out.
    QTest::mouseMove(Handle(), CellCentre(2024, 7, 16));
    EXPECT_TRUE(window.ImageFront->toolTip().isEmpty());
    for (int i = 0; i < 200 && QToolTip::isVisible(); ++i) QTest::qWait(10);
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ClickTest, WithNationalHolidaysOffAHolidayIsAnOrdinaryDayWithoutAName) {
    TFormMain& window = Open();
    window.N2->trigger();
    // The 15th is a Monday, so without the option nothing else makes it a day off.
    EXPECT_EQ(PictureAtDay(15), OrdinaryGlyph(15));
    QTest::mouseMove(Handle(), CellCentre(2024, 7, 15));
    EXPECT_TRUE(window.ImageFront->toolTip().isEmpty());
}

}  // namespace
}  // namespace zv::test
