// The settings dialog as the main window runs it from its menu: apply reaches
// the labels, the refresh and Option.dat; cancel still rewrites Option.dat
// with the values as they were.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include "forms/SettingsDialog.h"
#include "forms/SettingsDialogChoosers.h"
#include "tests/gui/MainWindowSupport.h"

namespace zv::test {
namespace {

// Runs act on the settings dialog once it is up.
struct SettingsDialogDriver : ModalDialogDriver<TFormOption> {
    // The pointer is looked up afresh on each poll, so the driver can be built before the dialog
    // exists. A dialog that is set but not yet visible counts as not ready, and polling goes on.
    explicit SettingsDialogDriver(std::function<void(TFormOption&)> act)
        : ModalDialogDriver([] { return FormOption && FormOption->isVisible() ? FormOption : nullptr; },
                            std::move(act)) {}
};

// A 65 x 17 check box is clicked at (8, 8), on its box. A button narrower than 16 pixels is
// clicked at its middle instead, so the point stays inside it.
void Press(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

using SettingsFromMainWindowTest = MainWindowTest;

TEST_F(SettingsFromMainWindowTest, ApplyReachesTheLabelsTheCalendarAndOptionDat) {
    TFormMain& window = Open();
    ChooserScript choosers;
    const std::string newWall = folder_.PathOf("新しい壁紙.jpg");
    QString labelH1;
    SettingsDialogDriver driver([&](TFormOption& dialog) {
        dialog.PageControl1->setCurrentIndex(0);
        Press(dialog.CheckBoxK[1]);  // Monday becomes a holiday
        dialog.PageControl1->setCurrentIndex(1);
        dialog.ScrollBarH1->setFocus();
        QTest::keyClick(dialog.ScrollBarH1, Qt::Key_Right);
        labelH1 = dialog.LabelH1->text();
        dialog.PageControl1->setCurrentIndex(2);
        choosers.NextFile(QtPath(newWall));
        Press(dialog.ButtonF1);
        dialog.PageControl1->setCurrentIndex(3);
        choosers.NextFont(SlotFont{Sjis("ＭＳ Ｐ明朝"), 11, 0x00FFFF, true, true, false, false});
        Press(dialog.ButtonY1);
        Press(dialog.RadioButtonY2);
        Press(dialog.CheckBoxY1);  // slot 2 opaque
        choosers.NextColor(QColor(0, 0, 255));
        Press(dialog.ButtonY2);
        Press(dialog.Button1);
    });
    window.N1->trigger();
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(FormOption, nullptr);
    EXPECT_EQ(labelH1, Utf8("カレンダーＸ座標 = 16"));

    EXPECT_TRUE(window.Label1->font().italic());
    EXPECT_EQ(window.Label1->font().family(), Utf8("IPAPMincho"));  // ＭＳ Ｐ明朝 as installed
    EXPECT_FALSE(window.Label1->autoFillBackground());
    EXPECT_TRUE(window.Label2->autoFillBackground());
    EXPECT_EQ(window.Label2->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(window.State().CalendarX, kCalendarX + 1);
    // The refresh drew the month with Monday as a holiday: 3 June is one.
    EXPECT_EQ(PictureAtDay(3), HolidayGlyph(3));

    const std::vector<std::string> lines = folder_.ReadLines(kOptionFileName);
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[1], "1");
    EXPECT_EQ(lines[11], std::to_string(kCalendarX + 1));
    EXPECT_EQ(lines[17], Sjis("ＭＳ Ｐ明朝"));
    EXPECT_EQ(lines[18], "11");
    EXPECT_EQ(lines[19], std::to_string(0x00FFFF));  // yellow: red and green
    EXPECT_EQ(lines[20], "1");
    EXPECT_EQ(lines[29], "0");
    EXPECT_EQ(lines[30], std::to_string(0xFF0000));
    EXPECT_EQ(lines[31], newWall);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(SettingsFromMainWindowTest, CancelRewritesOptionDatWithTheValuesAsTheyWere) {
    TFormMain& window = Open();
    const std::vector<std::string> before = folder_.ReadLines(kOptionFileName);
    // With the file gone, the lines read at the end can come only from a write made after this
    // point.
    std::filesystem::remove(folder_.PathOf(kOptionFileName));
    SettingsDialogDriver driver([&](TFormOption& dialog) {
        Press(dialog.CheckBoxK[3]);
        dialog.PageControl1->setCurrentIndex(3);
        Press(dialog.CheckBoxY1);
        Press(dialog.Button2);
    });
    window.N1->trigger();
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(folder_.ReadLines(kOptionFileName), before);
    EXPECT_FALSE(window.Label1->autoFillBackground());
}

TEST_F(SettingsFromMainWindowTest, ACornerBeyondTheSmallerWallpaperIsShownAndStoredAtTheEnd) {
    folder_.WriteOptions([](OptionValues& values) { values.CalendarX = 1000; });
    TFormMain& window = Open();
    const int end = kWallWidth - 7 * kCellWidth;
    QString shown;
    SettingsDialogDriver driver([&](TFormOption& dialog) {
        shown = dialog.LabelH1->text();
        Press(dialog.Button1);
    });
    window.N1->trigger();
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(shown, Utf8("カレンダーＸ座標 = ") + QString::number(end));
    EXPECT_EQ(window.State().CalendarX, end);
    EXPECT_EQ(folder_.ReadLines(kOptionFileName)[11], std::to_string(end));
}

}  // namespace
}  // namespace zv::test
