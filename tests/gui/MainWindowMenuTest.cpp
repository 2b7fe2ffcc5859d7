// The pop-up menu's items, the title bar, and closing the window.
#include "platform/texts/AtomicFile.h"
#include "tests/gui/MainWindowSupport.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include "forms/UpDown.h"
#include "schedule/Slots.h"

namespace zv::test {
namespace {

using MenuTest = MainWindowTest;

// The settings dialog's spin control of slot 1's offset set and applied.
void ApplySlotOffset1(QDialog& dialog, int offset) {
    auto& settings = static_cast<TFormOption&>(dialog);
    settings.UpDownY1->SetPosition(offset);
    settings.Button1->click();
}

// Triggers the menu's actions directly and checks what they leave in the caption, the window, the
// option file and the global dialog pointers. Month items change the selection and refresh; the
// settings item saves, renews the label hints and refreshes, in that order, after its dialog
// returns; closing saves first and frees the About window only if it goes ahead. Tests remove
// Option.dat after Open(), so that finding it again shows a save, or put a folder in its place to
// make the save fail. Errors are collected in boxes_, while messages_ records and answers the
// questions asked on closing.
TEST_F(MenuTest, MonthItemsStepAndTodayReturns) {
    TFormMain& window = Open();
    window.N2->trigger();
    EXPECT_EQ(Caption(), Utf8("2024年7月12日"));
    // From July one step forward and three back lead to May: 7 + 1 - 3 = 5.
    window.N2->trigger();
    window.N3->trigger();
    window.N3->trigger();
    window.N3->trigger();
    EXPECT_EQ(Caption(), Utf8("2024年5月12日"));
    // Selects a day other than the 12th, so the return to today has to restore the day as well as
    // the month.
    Click(CellCentre(2024, 5, 31));
    window.N4->trigger();
    EXPECT_EQ(Caption(), Utf8("2024年6月12日"));
    EXPECT_EQ(PictureAtDay(12), Selected(OrdinaryGlyph(12), OrdinaryMark()));
}

TEST_F(MenuTest, SteppingFromTheLastDayClampsIt) {
    Open();
    Click(CellCentre(kYear, kMonth, 30));
    Window().N3->trigger();  // 30 May
    Click(CellCentre(2024, 5, 31));
    // June has 30 days, so the 31st of May becomes the 30th and does not run over into 1 July.
    Window().N2->trigger();
    EXPECT_EQ(Caption(), Utf8("2024年6月30日"));
}

TEST_F(MenuTest, SettingsDialogReturnSavesOptionsRenewsHintsAndRefreshes) {
    TFormMain& window = Open();
    std::filesystem::remove(folder_.PathOf(kOptionFileName));
    bool globalWhileOpen = false;
    DialogCloser closer([&](QDialog& dialog) {
        globalWhileOpen = FormOption == &dialog && dialog.parentWidget() == &window;
        ApplySlotOffset1(dialog, 2);
    });
    window.N1->trigger();
    ASSERT_TRUE(closer.Closed());
    EXPECT_EQ(closer.ClassName(), QStringLiteral("zv::TFormOption"));
    EXPECT_TRUE(globalWhileOpen);
    EXPECT_EQ(FormOption, nullptr);
    EXPECT_EQ(folder_.ReadLines(kOptionFileName).size(), static_cast<std::size_t>(kOptionLineCount));
    EXPECT_EQ(window.Label1->toolTip(), Utf8("明後日の予定"));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(MenuTest, SettingsSaveFailureSkipsHintsAndRefresh) {
    TFormMain& window = Open();
    std::filesystem::remove(folder_.PathOf(kOptionFileName));
    std::filesystem::create_directory(folder_.PathOf(kOptionFileName));
    // Mondays become holidays: a refresh would show it in the picture.
    const auto before = window.ImageFront->Picture();
    DialogCloser closer([](QDialog& dialog) {
        static_cast<TFormOption&>(dialog).CheckBoxK[1]->setChecked(true);
        ApplySlotOffset1(dialog, 2);
    });
    window.N1->trigger();
    ASSERT_TRUE(closer.Closed());
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "ファイル " + folder_.Dir() + "Option.dat を作成できません.");
    EXPECT_EQ(window.Label1->toolTip(), Utf8("今日の予定"));
    EXPECT_EQ(Caption(), Utf8("2024年6月12日"));
    EXPECT_EQ(window.ImageFront->Picture(), before);
}

TEST_F(MenuTest, HidingAndShowingTheTitleBarKeepTheCornerAndTheClientSize) {
    TFormMain& window = Open();
    const QPoint corner = window.pos();
    window.N5S2->trigger();
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    // Changing a window's flags hides it in Qt, so it has to be shown again afterwards.
    EXPECT_TRUE(window.isVisible());
    // pos() includes the frame, so the outer corner stays in place although the frame is gone.
    EXPECT_EQ(window.pos(), corner);
    EXPECT_EQ(window.size(), QSize(kWallWidth, kWallHeight));
    EXPECT_FALSE(window.N5S1->isChecked());
    EXPECT_TRUE(window.N5S2->isChecked());

    // The same item again changes nothing.
    window.N5S2->trigger();
    // Triggering a checked item could toggle it off; the mark must stay on the item that matches
    // the title bar.
    EXPECT_TRUE(window.N5S2->isChecked());
    EXPECT_EQ(window.pos(), corner);

    // Clicks still reach the picture, and the menu still opens.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Click(CellCentre(kYear, kMonth, 3), Qt::RightButton);
    EXPECT_EQ(Caption(), Utf8("2024年6月3日"));
    EXPECT_TRUE(window.PopupMenu1->isVisible());
    window.PopupMenu1->close();

    window.N5S1->trigger();
    EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    // The way back must restore the original set of buttons, not the default one with minimize and
    // maximize.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), corner);
    EXPECT_EQ(window.size(), QSize(kWallWidth, kWallHeight));
    EXPECT_TRUE(window.N5S1->isChecked());
    EXPECT_FALSE(window.N5S2->isChecked());
}

TEST_F(MenuTest, ShowingTheTitleBarWithoutWallpaperKeepsTheDesignSize) {
    std::filesystem::remove(folder_.PathOf("Wall.bmp"));
    TFormMain& window = Open();
    boxes_.Clear();
    window.N5S2->trigger();
    window.N5S1->trigger();
    // Showing the window again must not depend on a picture for its size, and must not report the
    // missing wallpaper again.
    EXPECT_EQ(window.size(), QSize(492, 508));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(MenuTest, ClosingWritesTheSettingsAndFreesTheAboutWindow) {
    TFormMain& window = Open();
    std::filesystem::remove(folder_.PathOf(kOptionFileName));
    window.About1->trigger();
    ASSERT_NE(FormInfo, nullptr);
    window.move(70, 80);

    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(FormInfo, nullptr);
    EXPECT_EQ(window.State().InfoCreated, 0);
    ASSERT_EQ(folder_.ReadLines(kOptionFileName).size(), static_cast<std::size_t>(kOptionLineCount));
    OptionValues saved;
    ReadOptionFile(folder_.PathOf(kOptionFileName), saved);
    EXPECT_EQ(saved.WindowLeft, 70);
    EXPECT_EQ(saved.WindowTop, 80);
    EXPECT_EQ(saved.WallFileName, folder_.PathOf("Wall.bmp"));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(MenuTest, ExitItemCloses) {
    TFormMain& window = Open();
    std::filesystem::remove(folder_.PathOf(kOptionFileName));
    window.Exit1->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(std::filesystem::exists(folder_.PathOf(kOptionFileName)));
}

TEST_F(MenuTest, FailingSaveKeepsTheWindowOpenUntilItCanBeSaved) {
    TFormMain& window = Open();
    std::filesystem::remove(folder_.PathOf(kOptionFileName));
    std::filesystem::create_directory(folder_.PathOf(kOptionFileName));
    window.About1->trigger();

    // The answer has to be queued before close(), which asks its question before it returns.
    messages_.AnswerNext(false);  // キャンセル: stay, rather than quit without the settings
    // close() returns false when the window refuses to close.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "ファイル " + folder_.Dir() + "Option.dat を作成できません.");
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_TRUE(messages_.Shown()[0].withCancel);
    // Nothing was freed: the calendar still works and the About window lives.
    EXPECT_NE(FormInfo, nullptr);
    Click(CellCentre(kYear, kMonth, 21));
    EXPECT_EQ(Caption(), Utf8("2024年6月21日"));
    EXPECT_EQ(PictureAtDay(21), Selected(OrdinaryGlyph(21), OrdinaryMark()));

    // Removes the empty folder, which clears the way for the file, so the second close can save
    // and finish.
    std::filesystem::remove(folder_.PathOf(kOptionFileName));
    boxes_.Clear();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(folder_.ReadLines(kOptionFileName).size(), static_cast<std::size_t>(kOptionLineCount));
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(FormInfo, nullptr);
}

// A read-only Option.dat or folder would otherwise keep the window open for
// good: after the error the user may quit without saving the settings.
TEST_F(MenuTest, AfterAFailingSaveTheUserMayQuitWithoutTheSettings) {
    TFormMain& window = Open();
    const std::vector<std::string> before = folder_.ReadLines(kOptionFileName);
    // Makes the settings differ from the file, so a save that got through would show in the final
    // comparison.
    window.move(321, 123);
    {
        // Opening the file fails with EACCES inside this block only, so the real permissions stay
        // as they are and the file can be read normally below.
        ScopedFileFaults readOnly(FileFaults{.openInPlace = [](const std::string&) { return EACCES; }});
        // No answer is queued here; the default reply lets the window close.
        EXPECT_TRUE(window.close());
    }
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "ファイル " + folder_.Dir() + "Option.dat を作成できません.");
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text, "設定を保存できませんでした。設定を保存せずに終了しますか?");
    EXPECT_EQ(messages_.Shown()[0].caption, "終了");
    // The failed save must leave the old settings whole, neither emptied nor partly written.
    EXPECT_EQ(folder_.ReadLines(kOptionFileName), before);
}

}  // namespace
}  // namespace zv::test
