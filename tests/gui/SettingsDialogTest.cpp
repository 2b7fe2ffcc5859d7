// The settings dialog on the main window's state: loading, apply, cancel,
// the calendar position's range, values outside the spin ranges, the
// samples and the three choosers (through their script, and the real ones
// once each).
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

#include "forms/SettingsDialog.h"
#include "forms/SettingsDialogChoosers.h"
#include "forms/SettingsDialogFontChooser.h"
#include "forms/SlotLabel.h"
#include "forms/UpDown.h"
#include "platform/texts/LineFile.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/ExceptionBox.h"
#include "tests/gui/EntryDialogSupport.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

using test::PrintTo;

// A 640 x 480 picture and 32 x 40 cells: the calendar's corner may lie from
// 0 to 416 across and from 0 to 280 down.
const QSize kPicture(640, 480);
// The picture less seven cells across and five cells down: 640 - 7 * 32 = 416 and 480 - 5 * 40 =
// 280.
constexpr int kXEnd = 416, kYEnd = 280;

// Captions and patterns alternate, separated by bars, and the patterns of one entry are separated
// by semicolons. The extensions in the caption are plain text for the user.
const char* const kWallFilter = "画像ファイル(*.jpg *.jpeg *.bmp)|*.jpg;*.jpeg;*.bmp|すべてのファイル(*.*)|*.*";
const char* const kPanelFilter = "ビットマップ(*.BMP)|*.bmp|すべてのファイル(*.*)|*.*";

// Everything the dialog may write, for comparing before and after.
struct Written {
    // The options do not carry the font styles, so these stand beside them as eight flags. Without
    // them a cancel that left a changed bold or italic behind would go unnoticed.
    OptionValues options;
    bool bold1, italic1, underline1, strike1, bold2, italic2, underline2, strike2;
    bool operator==(const Written&) const = default;
};

class SettingsDialogTest : public DialogOnState<TFormOption> {
protected:
    void SetUp() override {
        DialogOnState::SetUp();
        TCalendarState& state = main_.state;
        state.HolidayFlags = {1, 0, 0, 0, 0, 0, 1};
        state.SlotOffset1 = 0;
        state.SlotOffset2 = 1;
        state.CalendarX = 15;
        state.CalendarY = 20;
        state.CellWidth = 32;
        state.CellHeight = 40;
        for (SlotLabelState* label : {&state.Label1State, &state.Label2State}) {
            label->Left = 10;
            label->Width = 220;
            label->Height = 40;
            label->FontName = Sjis("ＭＳ Ｐゴシック");
            label->FontSize = 9;
            label->FontColor = 0xFFFFFF;
            label->Transparent = true;
            label->Color = 0;
        }
        state.Label1State.Top = 215;
        state.Label2State.Top = 265;
        state.WallFileName = "/base/Wall.jpg";
        state.PanelFileName = "/base/Panel.bmp";
        state.KeepDays = 30;
    }

    TCalendarState& State() { return main_.state; }
    TFormOption& Open(QSize picture = kPicture) {
        dialog_ = std::make_unique<TFormOption>(main_.state, picture, nullptr);
        dialog_->show();
        return *dialog_;
    }
    TFormOption& Dialog() { return *dialog_; }
    // The apply button, and what the main window then does with the result.
    void Apply(TFormOption& dialog) {
        Click(dialog.Button1);
        ASSERT_TRUE(dialog.Chosen().has_value());
        State().AdoptSettings(*dialog.Chosen());
        State().ApplySlotLabels();
    }

    // The values are listed in the order in which Written declares its members. As all the flags
    // are bool, a swapped pair would still compile and compare the wrong styles.
    Written Snapshot() const {
        const TCalendarState& s = main_.state;
        return {s.CurrentOptions(),      s.Label1State.Bold,      s.Label1State.Italic,
                s.Label1State.Underline, s.Label1State.StrikeOut, s.Label2State.Bold,
                s.Label2State.Italic,    s.Label2State.Underline, s.Label2State.StrikeOut};
    }

    // Near the left edge: a check box or radio button takes clicks on its
    // box and caption only, not on the free space of its wider rectangle.
    void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
    }
    // The sign picks the button and the size gives the number of clicks: -2 presses the down
    // button twice. The page holding the control has to be in front.
    void Step(TUpDown* upDown, int times) {
        for (int i = 0; i < std::abs(times); ++i)
            QTest::mouseClick(times > 0 ? upDown->UpButton() : upDown->DownButton(), Qt::LeftButton);
    }
    // Left and Right serve both bars, also the one for the vertical position, because both lie
    // horizontally. One key press changes the value by one.
    void StepBar(QScrollBar* bar, int times) {
        bar->setFocus();
        for (int i = 0; i < std::abs(times); ++i) QTest::keyClick(bar, times > 0 ? Qt::Key_Right : Qt::Key_Left);
    }

    ChooserScript choosers_;
};

TEST_F(SettingsDialogTest, ShowsTheMainWindowsValues) {
    TFormOption& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), Qs("環境設定"));
    EXPECT_EQ(dialog.size(), QSize(537, 237));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    ASSERT_EQ(dialog.PageControl1->count(), 7);
    const char* const tabs[] = {"休日設定", "表示位置設定", "ファイル設定", "予定表示設定", "データ整理設定"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog.PageControl1->tabText(i), Qs(tabs[i]));
    EXPECT_EQ(dialog.PageControl1->currentIndex(), 0);

    for (int i = 0; i < 7; ++i) EXPECT_EQ(dialog.CheckBoxK[i]->isChecked(), i == 0 || i == 6) << i;
    EXPECT_EQ(dialog.CheckBoxK8->text(), Qs("国民の祝日を休日として表示"));
    EXPECT_FALSE(dialog.CheckBoxK8->isChecked());
    EXPECT_EQ(dialog.EditY1->text(), Qs("0"));
    EXPECT_EQ(dialog.EditY2->text(), Qs("1"));
    EXPECT_EQ(dialog.ScrollBarH1->maximum(), kXEnd);
    EXPECT_EQ(dialog.ScrollBarH2->maximum(), kYEnd);
    EXPECT_EQ(dialog.LabelH1->text(), Qs("カレンダーＸ座標 = 15"));
    EXPECT_EQ(dialog.LabelH2->text(), Qs("カレンダーＹ座標 = 20"));
    const char* const geometry[] = {"10", "215", "220", "40", "10", "265", "220", "40"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dialog.EditH[i]->text(), Qs(geometry[i])) << i;
    EXPECT_EQ(dialog.EditF1->text(), Qs("/base/Wall.jpg"));
    EXPECT_EQ(dialog.EditF2->text(), Qs("/base/Panel.bmp"));
    EXPECT_EQ(dialog.EditD1->text(), Qs("30"));

    EXPECT_TRUE(dialog.RadioButtonY1->isChecked());
    EXPECT_TRUE(dialog.LabelY1->isVisibleTo(dialog.TabSheet[3]));
    EXPECT_FALSE(dialog.LabelY2->isVisibleTo(dialog.TabSheet[3]));
    EXPECT_TRUE(dialog.CheckBoxY1->isChecked());
    EXPECT_FALSE(dialog.ButtonY2->isEnabled());
    EXPECT_EQ(dialog.LabelY1->text(), Qs("表示見本です"));
    EXPECT_EQ(dialog.LabelY1->geometry(), QRect(168, 64, 257, 41));
    EXPECT_EQ(dialog.LabelY1->font().pointSize(), 9);
    EXPECT_EQ(dialog.LabelY1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(dialog.LabelY1->autoFillBackground());
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(SettingsDialogTest, ControlsSitAtTheirDesignPlaces) {
    TFormOption& dialog = Open();
    // Places are relative to the parent, which is the tab page for controls inside the tabs. That
    // is why CheckBoxK1 and LabelH1 can both start at (16, 40) without overlapping: they stand on
    // different pages.
    const std::vector<std::pair<const char*, QRect>> places{
        {"PageControl1", {0, 0, 537, 201}},    {"Button1", {8, 208, 97, 25}},
        {"Button2", {432, 208, 97, 25}},       {"CheckBoxK1", {16, 40, 65, 17}},
        {"CheckBoxK7", {448, 40, 65, 17}},     {"CheckBoxK8", {16, 72, 281, 17}},
        {"LabelH1", {16, 40, 241, 17}},        {"LabelH2", {272, 40, 241, 17}},
        {"ScrollBarH1", {16, 56, 241, 16}},    {"ScrollBarH2", {272, 56, 241, 16}},
        {"EditH1", {80, 120, 49, 20}},         {"UpDownH1", {129, 120, 15, 20}},
        {"EditH8", {304, 144, 49, 20}},        {"UpDownH8", {353, 144, 15, 20}},
        {"EditF1", {16, 56, 417, 20}},         {"ButtonF1", {440, 54, 75, 25}},
        {"EditF2", {16, 104, 417, 20}},        {"ButtonF2", {440, 102, 75, 25}},
        {"EditY1", {64, 40, 33, 20}},          {"UpDownY1", {97, 40, 15, 20}},
        {"EditY2", {64, 72, 33, 20}},          {"UpDownY2", {97, 72, 15, 20}},
        {"RadioButtonY1", {176, 40, 121, 17}}, {"RadioButtonY2", {304, 40, 121, 17}},
        {"Bevel1", {168, 64, 257, 41}},        {"LabelY2", {168, 64, 257, 41}},
        {"ButtonY1", {440, 64, 75, 41}},       {"CheckBoxY1", {168, 112, 185, 17}},
        {"ButtonY2", {440, 112, 75, 25}},      {"EditD1", {168, 16, 57, 20}},
        {"UpDownD1", {225, 16, 15, 20}}};
    for (const auto& [name, place] : places) {
        // The search goes down through the tab pages by object name, so a control that is renamed
        // or left without a name stops the test here.
        auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->geometry(), place) << name;
    }
    // Ranges of the spin controls at design.
    EXPECT_EQ(dialog.UpDownH[0]->Minimum(), 0);
    // Index 2 is the width of label 1. Widths start at 1, while the left position checked above
    // may be 0.
    EXPECT_EQ(dialog.UpDownH[2]->Minimum(), 1);
    EXPECT_EQ(dialog.UpDownH[7]->Maximum(), 1000);
    EXPECT_EQ(dialog.UpDownY1->Minimum(), -100);
    EXPECT_EQ(dialog.UpDownY2->Maximum(), 100);
    EXPECT_EQ(dialog.UpDownD1->Minimum(), 1);
    EXPECT_EQ(dialog.UpDownD1->Maximum(), 365);
    // The path edits and the retention edit are passed over by the Tab key.
    for (QWidget* skipped : {static_cast<QWidget*>(dialog.EditF1), static_cast<QWidget*>(dialog.EditF2),
                             static_cast<QWidget*>(dialog.EditD1)})
        EXPECT_FALSE(skipped->focusPolicy() & Qt::TabFocus) << skipped->objectName().toStdString();
}

// The samples' default look is white transparent text: on the dialog's
// light face it would not show. Each stands on the wallpaper that lies under
// its slot label, as its text will on the calendar.
TEST_F(SettingsDialogTest, EachSampleStandsOnTheWallpaperUnderItsSlotLabel) {
    // The colour changes at row 260, between the two labels: label 1 covers rows 215 to 254 and
    // label 2 rows 265 to 304. Each label thus lies wholly on one colour, and a sample showing the
    // wrong stretch is noticed.
    const std::uint32_t upper = Raster::Rgb(0x10, 0x30, 0x60), lower = Raster::Rgb(0x60, 0x20, 0x10);
    Raster& wall = State().WallBitmap;
    wall.SetSize(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) wall.SetPixel(x, y, y < 260 ? upper : lower);  // label 1 at 215, label 2 at 265

    TFormOption& dialog = Open();
    dialog.PageControl1->setCurrentIndex(3);
    QWidget* page = dialog.TabSheet[3];
    // A corner of the sample, away from its centred text, as the user sees it.
    const QPoint corner = dialog.LabelY1->geometry().topLeft() + QPoint(4, 4);
    // Grabbing the page instead of the label includes whatever lies behind a transparent sample.
    // The alpha byte is set to full so that the comparison depends on red, green and blue alone.
    auto seen = [&] { return page->grab(QRect(corner, QSize(1, 1))).toImage().pixel(0, 0) | 0xFF000000u; };
    EXPECT_EQ(seen(), upper);
    Click(dialog.RadioButtonY2);
    // The same corner serves for slot 2 because both samples have the same rectangle and only the
    // selected one is shown.
    EXPECT_EQ(seen(), lower);
    Click(dialog.RadioButtonY1);
    EXPECT_EQ(seen(), upper);
}

TEST_F(SettingsDialogTest, SelectingSlotTwoShowsItsSampleAndItsTransparency) {
    State().Label2State.Transparent = false;
    // Green sits in the middle byte, so this value reads the same in either byte order. The order
    // itself is covered by the tests that use red and blue.
    State().Label2State.Color = 0x00FF00;
    TFormOption& dialog = Open();
    dialog.PageControl1->setCurrentIndex(3);
    EXPECT_TRUE(dialog.CheckBoxY1->isChecked());
    EXPECT_FALSE(dialog.ButtonY2->isEnabled());

    // One check box and one colour button serve both slots. Changing the radio button has to
    // reload them from the newly selected sample, here from transparent to opaque, and back again
    // further down.
    Click(dialog.RadioButtonY2);
    EXPECT_FALSE(dialog.LabelY1->isVisibleTo(dialog.TabSheet[3]));
    EXPECT_TRUE(dialog.LabelY2->isVisibleTo(dialog.TabSheet[3]));
    EXPECT_FALSE(dialog.CheckBoxY1->isChecked());
    EXPECT_TRUE(dialog.ButtonY2->isEnabled());
    EXPECT_TRUE(dialog.LabelY2->autoFillBackground());
    EXPECT_EQ(dialog.LabelY2->palette().color(QPalette::Window), QColor(0, 255, 0));

    Click(dialog.RadioButtonY1);
    EXPECT_TRUE(dialog.CheckBoxY1->isChecked());
    EXPECT_FALSE(dialog.ButtonY2->isEnabled());
}

// Changes every control, as a user would, through the choosers' script.
void ChangeEverything(TFormOption& dialog, ChooserScript& choosers, const std::function<void(QAbstractButton*)>& click,
                      const std::function<void(TUpDown*, int)>& step,
                      const std::function<void(QScrollBar*, int)>& stepBar) {
    // A page's controls are reached with the page in front, as a user does.
    const auto page = [&dialog](int index) { dialog.PageControl1->setCurrentIndex(index); };
    // Starting from Sunday and Saturday, the three clicks leave Monday and Saturday as weekday
    // holidays, with the national holidays switched on.
    page(0);
    click(dialog.CheckBoxK[0]);  // Sunday off
    click(dialog.CheckBoxK[1]);  // Monday on
    click(dialog.CheckBoxK8);    // national holidays on
    page(1);
    // The corner goes from 15 to 20 across and from 20 to 23 down.
    stepBar(dialog.ScrollBarH1, +5);
    stepBar(dialog.ScrollBarH2, +3);
    // Index 0 is the left of label 1, which goes from 10 to 11. Index 6 is the width of label 2,
    // which goes from 220 to 219.
    step(dialog.UpDownH[0], +1);
    step(dialog.UpDownH[6], -1);
    page(3);
    // The offsets go from 0 to 2 and from 1 to -1, so a value below zero is covered as well.
    step(dialog.UpDownY1, +2);
    step(dialog.UpDownY2, -2);
    // Slot 1 is selected when the dialog opens, so this font belongs to it. The step has to stay
    // ahead of the click on RadioButtonY2, or the font would go to slot 2.
    choosers.NextFont(SlotFont{Sjis("ＭＳ Ｐ明朝"), 12, 0x0000FF, true, true, false, false});
    click(dialog.ButtonY1);  // slot 1's font
    click(dialog.RadioButtonY2);
    // Clearing the box enables ButtonY2. With the box still ticked the click on that button would
    // do nothing, and the queued colour would stay unused.
    click(dialog.CheckBoxY1);  // slot 2 opaque
    choosers.NextColor(QColor(255, 0, 0));
    click(dialog.ButtonY2);  // slot 2's background
    page(2);
    choosers.NextFile(Qs("/pictures/新しい壁紙.jpg"));
    click(dialog.ButtonF1);
    page(4);
    // The kept days go from 30 to 31.
    step(dialog.UpDownD1, +1);
}

TEST_F(SettingsDialogTest, ApplyWritesEveryChangeIntoTheMainWindow) {
    TFormOption& dialog = Open();
    ChangeEverything(
        dialog, choosers_, [this](QAbstractButton* b) { Click(b); }, [this](TUpDown* u, int n) { Step(u, n); },
        [this](QScrollBar* b, int n) { StepBar(b, n); });
    EXPECT_EQ(dialog.EditF1->text(), Qs("/pictures/新しい壁紙.jpg"));  // shown at once
    EXPECT_EQ(State().WallFileName, "/base/Wall.jpg");                 // taken only on apply
    EXPECT_TRUE(main_.controls.applied.empty());

    Apply(dialog);
    EXPECT_FALSE(dialog.isVisible());
    const TCalendarState& s = State();
    EXPECT_EQ(s.HolidayFlags, (std::array<std::uint8_t, 7>{0, 1, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(s.NationalHolidays);
    EXPECT_EQ(s.SlotOffset1, 2);
    EXPECT_EQ(s.SlotOffset2, -1);
    EXPECT_EQ(s.CalendarX, 20);
    EXPECT_EQ(s.CalendarY, 23);
    EXPECT_EQ(s.Label1State.Left, 11);
    EXPECT_EQ(s.Label1State.Top, 215);
    EXPECT_EQ(s.Label2State.Width, 219);
    EXPECT_EQ(s.Label1State.FontName, Sjis("ＭＳ Ｐ明朝"));
    EXPECT_EQ(s.Label1State.FontSize, 12);
    EXPECT_EQ(s.Label1State.FontColor, 0x0000FF);
    EXPECT_TRUE(s.Label1State.Bold);
    EXPECT_TRUE(s.Label1State.Italic);
    EXPECT_TRUE(s.Label1State.Transparent);  // only slot 2 was made opaque
    EXPECT_FALSE(s.Label2State.Transparent);
    EXPECT_EQ(s.Label2State.Color, 0x0000FF);  // red, stored blue-green-red
    EXPECT_EQ(s.Label2State.FontName, Sjis("ＭＳ Ｐゴシック"));
    EXPECT_FALSE(s.Label2State.Bold);
    EXPECT_EQ(s.WallFileName, QFile::encodeName(Qs("/pictures/新しい壁紙.jpg")).toStdString());
    EXPECT_EQ(s.PanelFileName, "/base/Panel.bmp");
    EXPECT_EQ(s.KeepDays, 31);

    // The labels took the new look at once.
    ASSERT_EQ(main_.controls.applied.size(), 2u);
    EXPECT_EQ(main_.controls.applied[0].slot, 1);
    EXPECT_TRUE(main_.controls.applied[0].label.Italic);
    EXPECT_EQ(main_.controls.applied[1].slot, 2);
    EXPECT_FALSE(main_.controls.applied[1].label.Transparent);

    // The settings file keeps face, size and colour, not the style.
    TempFolder base;
    State().BaseDir = base.Dir();
    State().SaveOptions();
    const std::vector<std::string> lines = ReadLineFile(State().BaseDir + "Option.dat");
    ASSERT_EQ(lines.size(), 35u);
    const std::vector<std::pair<int, std::string>> expected{{0, "0"},
                                                            {1, "1"},
                                                            {6, "1"},
                                                            {7, "2"},
                                                            {8, "-1"},
                                                            {11, "20"},
                                                            {12, "23"},
                                                            {13, "11"},
                                                            {17, Sjis("ＭＳ Ｐ明朝")},
                                                            {18, "12"},
                                                            {19, "255"},
                                                            {20, "1"},
                                                            {24, "219"},
                                                            {29, "0"},
                                                            {30, "255"},
                                                            {31, s.WallFileName},
                                                            {33, "31"},
                                                            {34, "1"}};
    for (const auto& [index, text] : expected) EXPECT_EQ(lines[index], text) << "line " << index;
}

TEST_F(SettingsDialogTest, NationalHolidaysOnAreShownTickedAndUntickedTurnOff) {
    State().NationalHolidays = true;
    TFormOption& dialog = Open();
    EXPECT_TRUE(dialog.CheckBoxK8->isChecked());
    Click(dialog.CheckBoxK8);
    EXPECT_TRUE(State().NationalHolidays);  // taken only on apply
    Apply(dialog);
    EXPECT_FALSE(State().NationalHolidays);
    EXPECT_EQ(State().HolidayFlags, (std::array<std::uint8_t, 7>{1, 0, 0, 0, 0, 0, 1}));
}

// A way to leave the dialog without applying. Each row must close the dialog by itself, since the
// test does nothing more before it checks that the dialog has gone.
struct CancelRow {
    const char* name;
    std::function<void(TFormOption&)> leave;
};

class CancelTest : public SettingsDialogTest, public ::testing::WithParamInterface<CancelRow> {};

// The snapshot is taken before the dialog opens, so a value altered by merely loading the dialog
// would fail the test too, not just one that a cancel failed to hold back.
TEST_P(CancelTest, LeavesEveryValueUnchanged) {
    const Written before = Snapshot();
    TFormOption& dialog = Open();
    ChangeEverything(
        dialog, choosers_, [this](QAbstractButton* b) { Click(b); }, [this](TUpDown* u, int n) { Step(u, n); },
        [this](QScrollBar* b, int n) { StepBar(b, n); });
    GetParam().leave(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(main_.controls.applied.empty());
}

INSTANTIATE_TEST_SUITE_P(
    SettingsDialog, CancelTest,
    ::testing::Values(CancelRow{"CancelButton", [](TFormOption& d) { QTest::mouseClick(d.Button2, Qt::LeftButton); }},
                      CancelRow{"CloseBox", [](TFormOption& d) { d.close(); }}),
    RowName{});

class KeyTest : public SettingsDialogTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(KeyTest, NeitherAppliesNorCancels) {
    TFormOption& dialog = Open();
    ASSERT_TRUE(PressKeyOn(dialog, GetParam()));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(main_.controls.applied.empty());
}

// Qt has separate codes for the main Return key and the keypad's Enter, and both are covered.
INSTANTIATE_TEST_SUITE_P(SettingsDialog, KeyTest,
                         ::testing::Values(KeyRow{"EnterOnApply", Qt::Key_Return, "Button1"},
                                           KeyRow{"EscapeOnApply", Qt::Key_Escape, "Button1"},
                                           KeyRow{"EnterOnCancel", Qt::Key_Enter, "Button2"},
                                           KeyRow{"EscapeOnCheckBox", Qt::Key_Escape, "CheckBoxK1"}),
                         RowName{});

// ---- the calendar position ----
struct CornerRow {
    const char* name;
    std::int32_t calendarX;
    const char* caption;
    // The value expected on the bar and, after apply, in the state.
    int shown;
};

class CornerTest : public SettingsDialogTest, public ::testing::WithParamInterface<CornerRow> {};

TEST_P(CornerTest, IsShownInRangeAndAppliedAsShown) {
    State().CalendarX = GetParam().calendarX;
    TFormOption& dialog = Open();
    EXPECT_EQ(dialog.ScrollBarH1->value(), GetParam().shown);
    EXPECT_EQ(dialog.LabelH1->text(), Qs(GetParam().caption));
    Apply(dialog);
    EXPECT_EQ(State().CalendarX, GetParam().shown);
    EXPECT_EQ(State().CalendarY, 20);
}

INSTANTIATE_TEST_SUITE_P(SettingsDialog, CornerTest,
                         ::testing::Values(CornerRow{"Zero", 0, "カレンダーＸ座標 = 0", 0},
                                           CornerRow{"Inside", 100, "カレンダーＸ座標 = 100", 100},
                                           CornerRow{"AtTheEnd", kXEnd, "カレンダーＸ座標 = 416", kXEnd},
                                           CornerRow{"BeyondTheEnd", 1000, "カレンダーＸ座標 = 416", kXEnd},
                                           CornerRow{"Negative", -7, "カレンダーＸ座標 = 0", 0}),
                         RowName{});

// Pictures too small for the calendar in at least one direction. The flags say which bar can still
// be used.
struct SmallPictureRow {
    const char* name;
    QSize picture;
    bool xUsable, yUsable;
};

class SmallPictureTest : public SettingsDialogTest, public ::testing::WithParamInterface<SmallPictureRow> {};

TEST_P(SmallPictureTest, ReportsOnceAndKeepsTheUnusablePosition) {
    const SmallPictureRow& row = GetParam();
    State().CalendarX = 15;
    State().CalendarY = 20;
    TFormOption& dialog = Open(row.picture);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "スクロールバー プロパティが範囲を越えました.");
    EXPECT_EQ(dialog.ScrollBarH1->isEnabled(), row.xUsable);
    EXPECT_EQ(dialog.ScrollBarH2->isEnabled(), row.yUsable);
    // The rest of the dialog loaded all the same.
    EXPECT_EQ(dialog.EditH[2]->text(), Qs("220"));
    EXPECT_EQ(dialog.EditF2->text(), Qs("/base/Panel.bmp"));
    EXPECT_EQ(dialog.EditD1->text(), Qs("30"));
    EXPECT_TRUE(dialog.CheckBoxY1->isChecked());

    dialog.PageControl1->setCurrentIndex(1);
    if (row.xUsable) StepBar(dialog.ScrollBarH1, +1);
    if (row.yUsable) StepBar(dialog.ScrollBarH2, +1);
    dialog.PageControl1->setCurrentIndex(4);
    Step(dialog.UpDownD1, +1);
    Apply(dialog);
    EXPECT_EQ(State().CalendarX, row.xUsable ? 16 : 15);
    EXPECT_EQ(State().CalendarY, row.yUsable ? 21 : 20);
    EXPECT_EQ(State().KeepDays, 31);
    EXPECT_EQ(State().Label1State.Width, 220);
}

INSTANTIATE_TEST_SUITE_P(SettingsDialog, SmallPictureTest,
                         ::testing::Values(SmallPictureRow{"TooNarrow", QSize(200, 480), false, true},
                                           SmallPictureRow{"TooLow", QSize(640, 150), true, false},
                                           SmallPictureRow{"Both", QSize(100, 100), false, false}),
                         RowName{});

// ---- values outside a spin control's range ----
// Where a setting lives in the state, read and written as a 32-bit number:
// the label fields are 32-bit, the slot offsets and kept days 16-bit.
struct StateField {
    std::function<std::int32_t(const TCalendarState&)> get;
    std::function<void(TCalendarState&, std::int32_t)> set;
};

// Reading widens the value without loss. Writing narrows it to 16 bits, so a row that uses this
// overload has to stay within -32768 to 32767, as 365, -200, 400 and 0 do.
StateField Field(std::int16_t TCalendarState::*field) {
    return {[field](const TCalendarState& s) { return std::int32_t{s.*field}; },
            [field](TCalendarState& s, std::int32_t v) { s.*field = static_cast<std::int16_t>(v); }};
}

// The first pointer picks the label in the state and the second the field in that label. Both are
// captured by copy, because the functions are called long after this one has returned.
StateField Field(SlotLabelState TCalendarState::*label, std::int32_t SlotLabelState::*field) {
    return {[=](const TCalendarState& s) { return s.*label.*field; },
            [=](TCalendarState& s, std::int32_t v) { s.*label.*field = v; }};
}

struct OutOfRangeRow {
    const char* name;
    StateField value;
    // The value put into the state before the dialog opens, outside the control's range.
    std::int32_t stored;
    const char* control;  // "EditH3" ... and its up-down "UpDownH3"
    const char* shown;
    // The direction leads back into the range, since the value is shown at one of its ends, where
    // a step outward could not change it.
    int step;
    std::int32_t afterStep;
};

class OutOfRangeTest : public SettingsDialogTest, public ::testing::WithParamInterface<OutOfRangeRow> {};

TEST_P(OutOfRangeTest, IsShownAtTheEndAndKeptUnlessTheUserMovesIt) {
    const OutOfRangeRow& row = GetParam();
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "untouched");
        SetUp();
        row.value.set(State(), row.stored);
        TFormOption& dialog = Open();
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(row.control));
        auto* upDown =
            dialog.findChild<TUpDown*>(QString::fromLatin1(row.control).replace(0, 4, QStringLiteral("UpDown")));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(upDown, nullptr);
        EXPECT_EQ(edit->text(), Qs(row.shown));
        dialog.PageControl1->setCurrentWidget(edit->parentWidget());
        if (moved) Step(upDown, row.step);
        Apply(dialog);
        EXPECT_EQ(row.value.get(State()), moved ? row.afterStep : row.stored);
    }
}

// Short names for the two label members, to keep the rows below readable.
constexpr auto kLabel1 = &TCalendarState::Label1State;
constexpr auto kLabel2 = &TCalendarState::Label2State;

// Both ends of the ranges are covered. 70000 also checks that the value is not cut to 16 bits on
// the way to the control, which would turn it into 4464, a number that is also beyond the range
// but no longer the stored one.
INSTANTIATE_TEST_SUITE_P(
    SettingsDialog, OutOfRangeTest,
    ::testing::Values(
        OutOfRangeRow{"LabelWidthZero", Field(kLabel1, &SlotLabelState::Width), 0, "EditH3", "1", +1, 2},
        OutOfRangeRow{"LabelTopNegative", Field(kLabel1, &SlotLabelState::Top), -5, "EditH2", "0", +1, 1},
        OutOfRangeRow{"LabelLeftBeyond16Bits", Field(kLabel2, &SlotLabelState::Left), 70000, "EditH5", "1000", -1, 999},
        OutOfRangeRow{"LabelHeightBeyondRange", Field(kLabel2, &SlotLabelState::Height), 1500, "EditH8", "1000", -1,
                      999},
        OutOfRangeRow{"SlotOffset365", Field(&TCalendarState::SlotOffset1), 365, "EditY1", "100", -1, 99},
        OutOfRangeRow{"SlotOffsetBelow", Field(&TCalendarState::SlotOffset2), -200, "EditY2", "-100", +1, -99},
        OutOfRangeRow{"KeepDays400", Field(&TCalendarState::KeepDays), 400, "EditD1", "365", -1, 364},
        OutOfRangeRow{"KeepDaysZero", Field(&TCalendarState::KeepDays), 0, "EditD1", "1", +1, 2}),
    RowName{});

// ---- the choosers through their script ----
TEST_F(SettingsDialogTest, FileChooserStartsFromTheLastChoiceAndACancelKeepsThePath) {
    TFormOption& dialog = Open();
    dialog.PageControl1->setCurrentIndex(2);
    const QString first = Qs("/pictures/壁紙.jpg");
    choosers_.NextFile(first);
    Click(dialog.ButtonF1);
    choosers_.NextFile(std::nullopt);
    Click(dialog.ButtonF2);
    choosers_.NextFile(Qs("/sheets/Panel2.bmp"));
    Click(dialog.ButtonF2);

    const auto& asked = choosers_.FileRequests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].filterPairs, Qs(kWallFilter));
    EXPECT_EQ(asked[0].startFile, QString());
    EXPECT_EQ(asked[1].filterPairs, Qs(kPanelFilter));
    EXPECT_EQ(asked[1].startFile, first);
    EXPECT_EQ(asked[2].startFile, first);  // a cancel is no choice
    EXPECT_EQ(dialog.EditF1->text(), first);
    EXPECT_EQ(dialog.EditF2->text(), Qs("/sheets/Panel2.bmp"));
    Apply(dialog);
    EXPECT_EQ(State().PanelFileName, "/sheets/Panel2.bmp");
}

TEST_F(SettingsDialogTest, ColourChooserStartsBlackThenAtTheLastColour) {
    TFormOption& dialog = Open();
    dialog.PageControl1->setCurrentIndex(3);
    // The slot starts transparent, and ButtonY2 takes clicks only once it is opaque.
    Click(dialog.CheckBoxY1);  // slot 1 opaque
    choosers_.NextColor(QColor(10, 20, 30));
    Click(dialog.ButtonY2);
    choosers_.NextColor(std::nullopt);
    Click(dialog.ButtonY2);
    ASSERT_EQ(choosers_.ColorStarts().size(), 2u);
    EXPECT_EQ(choosers_.ColorStarts()[0], QColor(Qt::black));
    EXPECT_EQ(choosers_.ColorStarts()[1], QColor(10, 20, 30));
    // Sample takes the slot number, counted from 1. The stored form puts blue first, so (10, 20,
    // 30) becomes 0x1E140A.
    EXPECT_EQ(dialog.Sample(1).Color, StoredFromColor(QColor(10, 20, 30)));  // the cancel changed nothing
    EXPECT_EQ(dialog.LabelY1->palette().color(QPalette::Window), QColor(10, 20, 30));
}

TEST_F(SettingsDialogTest, FontChooserIsPresetWithTheSelectedSampleAndACancelChangesNothing) {
    // Slot 2 is given its own face, size and style, so that a preset taken from slot 1 by mistake
    // would differ in all three.
    State().Label2State.FontName = Sjis("ＭＳ 明朝");
    State().Label2State.FontSize = 14;
    State().Label2State.Underline = true;
    TFormOption& dialog = Open();
    dialog.PageControl1->setCurrentIndex(3);
    Click(dialog.RadioButtonY2);
    choosers_.NextFont(std::nullopt);
    Click(dialog.ButtonY1);
    ASSERT_EQ(choosers_.FontPresets().size(), 1u);
    // The flags stand for bold, italic, underline and strike-out in that order, so the single true
    // is the underline set above. The colour is the white from SetUp.
    EXPECT_EQ(choosers_.FontPresets()[0], (SlotFont{Sjis("ＭＳ 明朝"), 14, 0xFFFFFF, false, false, true, false}));
    EXPECT_EQ(dialog.Sample(2).FontName, Sjis("ＭＳ 明朝"));
    EXPECT_EQ(dialog.LabelY2->font().pointSize(), 14);
    EXPECT_TRUE(dialog.LabelY2->font().underline());
}

// ---- the real choosers, once each ----
// Runs act on the next modal dialog once it shows, inside its own loop.
void OnNextModal(std::function<void(QDialog&)> act) {
    // Call this before opening the dialog, because a modal dialog blocks its caller. The timer has
    // no owner and deletes itself after serving one dialog, so a test that opens two calls this
    // twice.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The count is shared through a pointer because the lambda holds its captures as constants and
    // could not change a plain number.
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, polls, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // With a poll every 10 ms the wait ends after about five seconds. The 500th poll without a
        // dialog falls through, so the timer is cleaned up and act is not called.
        if (dialog == nullptr && ++*polls < 500) return;
        // The timer is stopped before act runs, so it cannot fire again if act lets events
        // through. Deletion is put off because the timer's own signal is still being handled.
        timer->stop();
        timer->deleteLater();
        if (dialog) act(*dialog);
    });
    timer->start();
}

// Qt reads the patterns from the last pair of brackets, so they are appended after the caption
// with its own brackets, separated by spaces. "*.*" becomes "*", because in Qt the former would
// leave out names without a dot.
TEST(SettingsDialogChoosers, NameFiltersKeepTheShownNamesAndMatchEveryFileForStarDotStar) {
    EXPECT_EQ(
        NameFiltersFromPairs(Qs(kWallFilter)),
        QStringList({Qs("画像ファイル(*.jpg *.jpeg *.bmp) (*.jpg *.jpeg *.bmp)"), Qs("すべてのファイル(*.*) (*)")}));
    // The capitals in the caption stay as they are, while the pattern comes from the second half
    // of the pair.
    EXPECT_EQ(NameFiltersFromPairs(Qs(kPanelFilter)),
              QStringList({Qs("ビットマップ(*.BMP) (*.bmp)"), Qs("すべてのファイル(*.*) (*)")}));
    EXPECT_EQ(NameFiltersFromPairs(QString()), QStringList());
}

TEST(SettingsDialogChoosers, RealFileChooserWantsAnExistingFileAndLeavesTheCurrentFolder) {
    TestApplication();
    TempFolder folder;
    // An empty file is enough, since the chooser checks that it exists and does not read it.
    QFile picture(QtPath(folder.PathOf("壁紙.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    const QString currentBefore = QDir::currentPath();

    QStringList filters;
    QString startFolder;
    QFileDialog::FileMode mode{};
    // The settings are copied into locals while the chooser is open, because they are checked
    // after the call has returned. The cast relies on the next modal dialog being Qt's file
    // dialog.
    OnNextModal([&](QDialog& shown) {
        auto& chooser = static_cast<QFileDialog&>(shown);
        filters = chooser.nameFilters();
        startFolder = chooser.directory().absolutePath();
        mode = chooser.fileMode();
        chooser.selectFile(picture.fileName());
        shown.accept();  // QFileDialog's own accept, which checks the file
    });
    // The earlier file does not exist and need not: its folder is what decides where the chooser
    // starts.
    const std::optional<QString> chosen =
        ChooseExistingFile(nullptr, Qs(kWallFilter), QtPath(folder.PathOf("earlier.jpg")));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QFileInfo(picture.fileName()).absoluteFilePath());
    EXPECT_EQ(startFolder, QDir(QtPath(folder.Dir())).absolutePath());
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(filters, NameFiltersFromPairs(Qs(kWallFilter)));
    // Browsing to another folder must not move the program's current folder.
    EXPECT_EQ(QDir::currentPath(), currentBefore);
}

TEST(SettingsDialogChoosers, RealColourChooserStartsAtTheGivenColour) {
    TestApplication();
    QColor startedAt;
    // The start colour is read before it is replaced. The two colours differ, so returning the
    // start colour would not pass for a choice.
    OnNextModal([&](QDialog& shown) {
        auto& chooser = static_cast<QColorDialog&>(shown);
        startedAt = chooser.currentColor();
        chooser.setCurrentColor(QColor(1, 2, 3));
        chooser.accept();
    });
    EXPECT_EQ(ChooseColor(nullptr, QColor(200, 100, 50)), std::optional<QColor>(QColor(1, 2, 3)));
    EXPECT_EQ(startedAt, QColor(200, 100, 50));

    // The first helper has finished with its dialog, so the cancel needs a new one.
    OnNextModal([](QDialog& shown) { shown.reject(); });
    EXPECT_EQ(ChooseColor(nullptr, Qt::black), std::nullopt);
}

TEST(SettingsDialogChoosers, RealFontChooserGivesBackWhatTheUserLeftAsStored) {
    TestApplication();
    // A stored Windows face, a system colour: confirmed unchanged, both come
    // back as stored, though the font dialog shows an installed substitute.
    const SlotFont preset{Sjis("ＭＳ Ｐゴシック"), 9, kColorWindowText, false, false, false, false};
    // The dialog is confirmed without touching anything. Equality with the preset then means that
    // the face name was not swapped for the substitute and the system colour was not turned into
    // plain red, green and blue.
    OnNextModal([](QDialog& shown) { shown.accept(); });
    EXPECT_EQ(ChooseSlotFont(nullptr, preset), std::optional<SlotFont>(preset));

    // From here the dialog is used without being run: its controls are set directly and Choice is
    // read after each change, so no helper for a modal dialog is needed.
    TSlotFontDialog chooser(preset, nullptr);
    // findText gives -1 for a text that is not in the list, and that would clear the selection.
    // The texts used here must therefore match the entries exactly.
    chooser.StyleBox->setCurrentIndex(chooser.StyleBox->findText(Qs("太字 斜体")));
    chooser.StrikeOutBox->setChecked(true);
    chooser.ColorBox->setCurrentIndex(chooser.ColorBox->findText(Qs("赤")));
    EXPECT_TRUE(chooser.SampleText->font().bold());
    EXPECT_TRUE(chooser.SampleText->font().italic());
    const std::optional<SlotFont> choice = chooser.Choice();
    ASSERT_TRUE(choice.has_value());
    // The style and the colour were changed but not the face or size, so the stored name has to
    // come back and not that of the font used for drawing.
    EXPECT_EQ(choice->FontName, preset.FontName);
    EXPECT_EQ(choice->FontSize, 9);
    EXPECT_TRUE(choice->Bold);
    EXPECT_TRUE(choice->Italic);
    EXPECT_TRUE(choice->StrikeOut);
    EXPECT_FALSE(choice->Underline);
    // Red picked by its name is stored with red in the low byte.
    EXPECT_EQ(choice->FontColor, 0x0000FF);

    // Another face and size are taken by their names.
    chooser.FaceBox->setCurrentIndex(chooser.FaceBox->findText(QStringLiteral("IPAPMincho")));
    chooser.SizeBox->setEditText(QStringLiteral("12"));
    const std::optional<SlotFont> other = chooser.Choice();
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->FontName, "IPAPMincho");
    EXPECT_EQ(other->FontSize, 12);
    // An empty size makes the whole choice void, even though a face, style and colour are still
    // selected.
    chooser.SizeBox->setEditText(QString());
    EXPECT_EQ(chooser.Choice(), std::nullopt);  // no size to store

    // The Windows names settings files carry are offered though not
    // installed; one chosen is stored by its name and drawn with its substitute.
    for (const char* windowsFace : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"})
        EXPECT_EQ(chooser.FaceBox->findText(Qs(windowsFace)) >= 0, true) << windowsFace;
    chooser.FaceBox->setCurrentIndex(chooser.FaceBox->findText(Qs("ＭＳ 明朝")));
    // The size was emptied above, so it has to be entered again before Choice can give a result.
    chooser.SizeBox->setEditText(QStringLiteral("10"));
    const std::optional<SlotFont> windows = chooser.Choice();
    ASSERT_TRUE(windows.has_value());
    EXPECT_EQ(windows->FontName, Sjis("ＭＳ 明朝"));
    // QFontInfo reports the font actually used for drawing, whereas the font's own family would
    // merely repeat what was asked for. The check depends on IPAMincho being installed.
    EXPECT_EQ(QFontInfo(chooser.SampleText->font()).family(), QStringLiteral("IPAMincho"));

    OnNextModal([](QDialog& shown) { shown.reject(); });
    EXPECT_EQ(ChooseSlotFont(nullptr, preset), std::nullopt);
}

}  // namespace
}  // namespace zv::test
