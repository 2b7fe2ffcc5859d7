/*
 * Builds the settings dialog in fixed pixel positions, fills it from the calendar state and writes
 * the choices back when the user applies them. Between loading and applying, edits live in the
 * controls and in private copies (two sample looks, two file paths), so cancelling needs no undo.
 * The constructor creates the controls, connects the handlers and then loads; loading relies on
 * both earlier steps. Spin values are loaded together with what the control could show of them, so
 * that untouched values survive applying. The font page draws each slot's look over a cut-out of
 * the wallpaper.
 */
#include "forms/Unit3.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <limits>

#include "forms/AccessibleNames.h"
#include "forms/EntryDialogUpDown.h"
#include "forms/MainWindowSlotLabel.h"
#include "forms/OptionDialogChoosers.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/JapaneseFonts.h"
#include "platform/widgets/WidgetText.h"

namespace zv {

// The constructor does not set this pointer; the destructor clears it if it still names the dialog
// being destroyed.
TFormOption* FormOption = nullptr;

namespace {

// The client area ends 4 pixels below the bottom buttons (208 + 25 = 233) and 8 pixels to the
// right of Button2 (432 + 97 = 529).
constexpr int kClientWidth = 537;
constexpr int kClientHeight = 237;
// In coordinates of the font page. The bevel, the wallpaper behind the sample and both sample
// labels take their place from this one rectangle, so they stay aligned when it changes.
constexpr QRect kSampleBounds{168, 64, 257, 41};

// Descriptions and patterns alternate, separated by bars; the patterns within one entry are
// separated by semicolons. A description without its pattern would shift all the pairs after it.
const char* const kWallFilter =
    "画像ファイル(*.jpg *.jpeg *.bmp)|*.jpg;*.jpeg;*.bmp|すべてのファイル(*.*)|*.*";
const char* const kPanelFilter = "ビットマップ(*.BMP)|*.bmp|すべてのファイル(*.*)|*.*";

// The size is set in pixels because the controls have fixed pixel rectangles: a size in points
// would grow with the screen's dots per inch and the captions would no longer fit.
QFont DialogFont() {
    QFont font(FontFamilyFromStored(Sjis("ＭＳ Ｐゴシック")));
    font.setPixelSize(12);  // 9 points at 96 dots per inch
    return font;
}

QLabel* MakeText(QWidget* parent, const char* utf8Caption, QRect bounds,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    auto* label = new QLabel(TextFromUtf8(utf8Caption), parent);
    label->setGeometry(bounds);
    label->setAlignment(alignment);
    return label;
}

// Hands back the pointer it was given, with its type, so that creating, naming and placing a
// control fit in one assignment. Bounds are relative to the control's parent.
template <class Control>
Control* Named(Control* control, const QString& name, QRect bounds) {
    control->setObjectName(name);
    control->setGeometry(bounds);
    return control;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* utf8Caption, QRect bounds) {
    auto* button = Named(new QPushButton(TextFromUtf8(utf8Caption), parent), QString::fromLatin1(name), bounds);
    // Neither Enter nor Escape presses a button of this dialog by itself.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Read-only, so that nothing can be typed that the spin control beside it would not allow; the
// number is changed through that control.
QLineEdit* MakeNumberEdit(QWidget* parent, const QString& name, QRect bounds) {
    auto* edit = Named(new QLineEdit(parent), name, bounds);
    edit->setReadOnly(true);
    return edit;
}

// Sits against the right edge of the edit and takes its height, so the edit must have its bounds
// already. With an edit at x = 80, 49 wide, the spin control covers 129 to 143 and leaves 8 pixels
// before the next edit at 152.
TUpDown* MakeUpDown(QWidget* parent, const QString& name, QLineEdit* edit, int minimum, int maximum,
                    int position) {
    auto* upDown = new TUpDown(parent, name);
    upDown->setGeometry(edit->x() + edit->width(), edit->y(), 15, edit->height());
    upDown->SetRange(minimum, maximum);
    upDown->SetPosition(position);
    upDown->Associate(edit);
    return upDown;
}

// Object names count from 1 while the arrays count from 0: EditH[2] is named "EditH3".
QString Numbered(const char* stem, int number) { return QString::fromLatin1(stem) + QString::number(number); }

// What lies under a slot label on the calendar: the wallpaper from the
// label's corner on, as large as the sample; where the wallpaper ends (or
// before it has loaded) the dialog's own face.
QPixmap WallpaperUnder(const Raster& wall, const SlotLabelState& label, QSize size, QColor face) {
    QImage image(size, QImage::Format_RGB32);
    // The whole image gets the face colour first; the loops then overwrite just the pixels that
    // the wallpaper covers. For a label at Left = 600 over a wallpaper 640 wide, columns 0 to 39
    // come from the wallpaper and the rest keep the face colour.
    image.fill(face);
    for (int y = 0; y < size.height(); ++y) {
        // Added in 64 bits, as a stored Top or Left near the 32-bit limit would overflow. The
        // casts back to 32 bits below are reached after the range checks, so they lose nothing.
        const std::int64_t wallY = std::int64_t{label.Top} + y;
        if (wallY < 0 || wallY >= wall.Height()) continue;
        for (int x = 0; x < size.width(); ++x) {
            const std::int64_t wallX = std::int64_t{label.Left} + x;
            if (wallX >= 0 && wallX < wall.Width())
                image.setPixel(x, y, wall.Pixel(static_cast<std::int32_t>(wallX), static_cast<std::int32_t>(wallY)));
        }
    }
    return QPixmap::fromImage(image);
}

// The slot label's look that the sample carries and the apply hands back.
void CopyLook(const SlotLabelState& from, SlotLabelState& to) {
    // Bounds, Caption and Hint are left out on purpose: the sample has its own place and text, and
    // the calendar's label must not receive them on applying. A new field of the look has to be
    // added here, or it is neither shown in the sample nor applied.
    to.FontName = from.FontName;
    to.FontSize = from.FontSize;
    to.FontColor = from.FontColor;
    to.Bold = from.Bold;
    to.Italic = from.Italic;
    to.Underline = from.Underline;
    to.StrikeOut = from.StrikeOut;
    to.Color = from.Color;
    to.Transparent = from.Transparent;
}

}  // namespace

TFormOption::TFormOption(TCalendarState& main, QSize imageFrontSize, QWidget* owner)
    : QDialog(owner), main_(main), imageFrontSize_(imageFrontSize) {
    setObjectName(QStringLiteral("FormOption"));
    // Qt::CustomizeWindowHint switches off the default title bar buttons; what is listed after it
    // is all the window asks for, so there is no minimize or maximize button to go with the fixed
    // size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    // Set before CreateControls, which reads the window title back as the accessible name of the
    // tab control.
    setWindowTitle(TextFromUtf8("環境設定"));
    setFixedSize(kClientWidth, kClientHeight);
    CreateControls();
    // Connected before loading, so that the captions above the scroll bars follow the values
    // LoadFromMain sets. A bar loaded with 0 sends no change, and its caption already reads 0.
    ConnectEvents();
    PlaceOnScreenCentre();
    Guard([this] { FormCreate(); });
}

TFormOption::~TFormOption() {
    // The comparison keeps a dialog that is destroyed late from clearing the pointer to another
    // one.
    if (FormOption == this) FormOption = nullptr;
}

// ---- controls ----

void TFormOption::CreateControls() {
    PageControl1 = Named(new QTabWidget(this), QStringLiteral("PageControl1"), {0, 0, 537, 201});
    const char* const tabs[] = {"休日設定", "表示位置設定", "ファイル設定", "予定表示設定", "データ整理設定"};
    for (int i = 0; i < 5; ++i) {
        // Created without a parent: addTab gives the page to the tab control, which then owns it.
        // The order of the captions fixes the index each Create...Page function uses for its page.
        TabSheet[i] = new QWidget;
        TabSheet[i]->setObjectName(Numbered("TabSheet", i + 1));
        PageControl1->addTab(TabSheet[i], TextFromUtf8(tabs[i]));
    }
    CreateHolidayPage();
    CreatePositionPage();
    CreateFilePage();
    CreateSlotPage();
    CreateKeepPage();
    PageControl1->setCurrentIndex(0);
    // The pages read their own tab captions; the page control, the dialog's.
    PageControl1->setAccessibleName(windowTitle());

    Button1 = MakeButton(this, "Button1", "適用して終了", {8, 208, 97, 25});
    Button2 = MakeButton(this, "Button2", "キャンセル", {432, 208, 97, 25});
    setTabOrder(PageControl1, Button1);
    setTabOrder(Button1, Button2);
}

void TFormOption::CreateHolidayPage() {
    QWidget* page = TabSheet[0];
    MakeText(page, "休日表示にする曜日を指定します", {8, 16, 217, 17});
    const char* const days[] = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};
    // Index 0 is Sunday, the same order in which HolidayFlags is read and written.
    for (int i = 0; i < 7; ++i) {
        CheckBoxK[i] = Named(new QCheckBox(TextFromUtf8(days[i]), page), Numbered("CheckBoxK", i + 1),
                             {16 + 72 * i, 40, 65, 17});
        if (i > 0) setTabOrder(CheckBoxK[i - 1], CheckBoxK[i]);
    }
}

void TFormOption::CreatePositionPage() {
    QWidget* page = TabSheet[1];
    MakeText(page, "各コンポーネントの位置を指定します", {8, 16, 513, 17}, Qt::AlignHCenter | Qt::AlignTop);
    // MakeText gets empty bounds here because Named sets the real ones straight afterwards.
    LabelH1 = Named(MakeText(page, "カレンダーＸ座標 = 0", {}, Qt::AlignHCenter | Qt::AlignTop),
                    QStringLiteral("LabelH1"), {16, 40, 241, 17});
    LabelH2 = Named(MakeText(page, "カレンダーＹ座標 = 0", {}, Qt::AlignHCenter | Qt::AlignTop),
                    QStringLiteral("LabelH2"), {272, 40, 241, 17});
    const auto makeBar = [page](const char* name, QRect bounds) {
        auto* bar = Named(new QScrollBar(Qt::Horizontal, page), QString::fromLatin1(name), bounds);
        // One pixel for arrow and page clicks alike.
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setRange(0, 0);
        // Qt's scroll bars take no keyboard focus by default; without this neither the Tab key nor
        // the arrow keys would reach them.
        bar->setFocusPolicy(Qt::StrongFocus);
        // Qt's scroll bars invert the arrow keys; here Right moves right.
        bar->setInvertedControls(false);
        return bar;
    };
    ScrollBarH1 = makeBar("ScrollBarH1", {16, 56, 241, 16});
    ScrollBarH2 = makeBar("ScrollBarH2", {272, 56, 241, 16});
    // The caption above each bar shows its value too; a screen reader gets
    // the value from the bar itself.
    NameFromUtf8(ScrollBarH1, "カレンダーＸ座標");
    NameFromUtf8(ScrollBarH2, "カレンダーＹ座標");

    MakeText(page, "予定表示の配置", {16, 88, 185, 17});
    const char* const headings[] = {"Ｘ座標", "Ｙ座標", "横幅", "縦幅"};
    const int lefts[] = {80, 152, 232, 304};
    for (int c = 0; c < 4; ++c) MakeText(page, headings[c], {lefts[c], 104, 65, 17}, Qt::AlignHCenter | Qt::AlignTop);
    const char* const rows[] = {"予定表示１", "予定表示２"};
    MakeText(page, rows[0], {16, 123, 65, 17});
    MakeText(page, rows[1], {16, 147, 65, 17});
    for (int i = 0; i < 8; ++i) {
        // Four columns to a slot: i = 6 gives row 1, column 2, the width of the second slot, at x
        // = 232, y = 144. LoadFromMain and Button1Click use the same numbering, so the three must
        // change together.
        const int row = i / 4;
        const int column = i % 4;
        EditH[i] = MakeNumberEdit(page, Numbered("EditH", i + 1), {lefts[column], 120 + 24 * row, 49, 20});
        // Left and top may be 0, width and height at least 1.
        const int minimum = column < 2 ? 0 : 1;
        UpDownH[i] = MakeUpDown(page, Numbered("UpDownH", i + 1), EditH[i], minimum, 1000, minimum);
        // Each spin control is read with its row and column headings.
        NameSpinControl(EditH[i], UpDownH[i],
                        TextFromUtf8(rows[row]) + QLatin1Char(' ') + TextFromUtf8(headings[column]));
    }
    setTabOrder(ScrollBarH1, ScrollBarH2);
    setTabOrder(ScrollBarH2, EditH[0]);
    for (int i = 1; i < 8; ++i) setTabOrder(EditH[i - 1], EditH[i]);
}

void TFormOption::CreateFilePage() {
    QWidget* page = TabSheet[2];
    MakeText(page, "この項目はアプリケーションの再起動が必要です", {16, 16, 497, 17},
             Qt::AlignHCenter | Qt::AlignTop);
    const QLabel* wallCaption = MakeText(page, "壁紙ファイル名", {16, 40, 161, 17});
    // The edit's own name is its text just until LoadFromMain puts in the path.
    EditF1 = Named(new QLineEdit(QStringLiteral("EditF1"), page), QStringLiteral("EditF1"), {16, 56, 417, 20});
    ButtonF1 = MakeButton(page, "ButtonF1", "変更", {440, 54, 75, 25});
    const QLabel* panelCaption = MakeText(page, "パネルファイル名", {16, 88, 161, 17});
    EditF2 = Named(new QLineEdit(QStringLiteral("EditF2"), page), QStringLiteral("EditF2"), {16, 104, 417, 20});
    ButtonF2 = MakeButton(page, "ButtonF2", "変更", {440, 102, 75, 25});
    EditF1->setAccessibleName(wallCaption->text());
    EditF2->setAccessibleName(panelCaption->text());
    // Both buttons read "変更": the description tells which file each changes.
    ButtonF1->setAccessibleDescription(EditF1->accessibleName());
    ButtonF2->setAccessibleDescription(EditF2->accessibleName());
    for (QLineEdit* edit : {EditF1, EditF2}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);  // skipped by the Tab key
    }
    setTabOrder(ButtonF1, ButtonF2);
}

void TFormOption::CreateSlotPage() {
    QWidget* page = TabSheet[3];
    MakeText(page, "予定表示オフセット", {8, 16, 113, 17}, Qt::AlignHCenter | Qt::AlignTop);
    const QLabel* slot1Caption = MakeText(page, "予定欄１", {16, 43, 49, 17});
    const QLabel* slot2Caption = MakeText(page, "予定欄２", {16, 75, 49, 17});
    EditY1 = MakeNumberEdit(page, QStringLiteral("EditY1"), {64, 40, 33, 20});
    EditY2 = MakeNumberEdit(page, QStringLiteral("EditY2"), {64, 72, 33, 20});
    UpDownY1 = MakeUpDown(page, QStringLiteral("UpDownY1"), EditY1, -100, 100, 0);
    UpDownY2 = MakeUpDown(page, QStringLiteral("UpDownY2"), EditY2, -100, 100, 0);
    NameSpinControl(EditY1, UpDownY1, slot1Caption->text());
    NameSpinControl(EditY2, UpDownY2, slot2Caption->text());

    auto* separator = new QFrame(page);
    separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    separator->setGeometry(136, 8, 2, 161);

    MakeText(page, "フォント設定", {168, 16, 257, 17}, Qt::AlignHCenter | Qt::AlignTop);
    RadioButtonY1 = Named(new QRadioButton(TextFromUtf8("予定欄１フォント"), page), QStringLiteral("RadioButtonY1"),
                          {176, 40, 121, 17});
    RadioButtonY2 = Named(new QRadioButton(TextFromUtf8("予定欄２フォント"), page), QStringLiteral("RadioButtonY2"),
                          {304, 40, 121, 17});
    RadioButtonY1->setChecked(true);

    Bevel1 = Named(new QFrame(page), QStringLiteral("Bevel1"), kSampleBounds);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Two pixels smaller on each side, so the bevel's frame stays visible around the wallpaper.
    // Siblings stack in the order they are created: bevel, wallpaper, then the samples on top.
    SampleBackdrop = Named(new QLabel(page), QStringLiteral("SampleBackdrop"), kSampleBounds.adjusted(2, 2, -2, -2));
    SampleBackdrop->setAccessibleName(TextFromUtf8("表示見本の背景 (壁紙)"));
    const auto makeSample = [page](const char* name) {
        auto* sample = new TSlotLabel(page);
        sample->setObjectName(QString::fromLatin1(name));
        sample->setAlignment(Qt::AlignCenter);
        return sample;
    };
    LabelY1 = makeSample("LabelY1");
    LabelY2 = makeSample("LabelY2");
    // At design both samples show the dialog's own font, transparent.
    for (SlotLabelState* sample : {&sample1_, &sample2_}) {
        *sample = DesignSlotLabel(1);
        // ApplyLook places a label by these bounds, so they are coordinates on this page and not
        // on the calendar. CopyLook never touches them, and the sample stays here whatever slot
        // look is loaded.
        sample->Left = kSampleBounds.left();
        sample->Top = kSampleBounds.top();
        sample->Width = kSampleBounds.width();
        sample->Height = kSampleBounds.height();
        sample->Caption = Sjis("表示見本です");
        sample->Hint.clear();
    }
    ShowSample(1);
    ShowSample(2);
    LabelY2->hide();

    ButtonY1 = MakeButton(page, "ButtonY1", "フォント変更", {440, 64, 75, 41});
    CheckBoxY1 = Named(new QCheckBox(TextFromUtf8("透過表示"), page), QStringLiteral("CheckBoxY1"),
                       {168, 112, 185, 17});
    CheckBoxY1->setChecked(true);
    ButtonY2 = MakeButton(page, "ButtonY2", "カラー変更", {440, 112, 75, 25});
    // Matches the checked box above: a transparent label does not fill its background, so a
    // background colour would have no visible effect.
    ButtonY2->setEnabled(false);

    setTabOrder(EditY1, EditY2);
    setTabOrder(EditY2, RadioButtonY1);
    setTabOrder(RadioButtonY1, RadioButtonY2);
    setTabOrder(RadioButtonY2, CheckBoxY1);
    setTabOrder(CheckBoxY1, ButtonY1);
    setTabOrder(ButtonY1, ButtonY2);
}

void TFormOption::CreateKeepPage() {
    QWidget* page = TabSheet[4];
    const QLabel* caption =
        MakeText(page, "過去の予定を保持する日数", {16, 16, 145, 17}, Qt::AlignLeft | Qt::AlignVCenter);
    EditD1 = MakeNumberEdit(page, QStringLiteral("EditD1"), {168, 16, 57, 20});
    EditD1->setFocusPolicy(Qt::ClickFocus);  // skipped by the Tab key
    UpDownD1 = MakeUpDown(page, QStringLiteral("UpDownD1"), EditD1, 1, 365, 1);
    NameSpinControl(EditD1, UpDownD1, caption->text());
}

void TFormOption::ConnectEvents() {
    // Returns a slot that runs the handler inside Guard, because an exception must not escape into
    // Qt's signal dispatch. The handler pointer is captured by value, since guarded has returned
    // long before the signal comes.
    const auto guarded = [this](void (TFormOption::*handler)()) {
        return [this, handler] { Guard([&] { (this->*handler)(); }); };
    };
    connect(Button1, &QPushButton::clicked, this, guarded(&TFormOption::Button1Click));
    connect(Button2, &QPushButton::clicked, this, guarded(&TFormOption::Button2Click));
    connect(ScrollBarH1, &QScrollBar::valueChanged, this, guarded(&TFormOption::ScrollBarH1Change));
    connect(ScrollBarH2, &QScrollBar::valueChanged, this, guarded(&TFormOption::ScrollBarH2Change));
    connect(ButtonF1, &QPushButton::clicked, this, guarded(&TFormOption::ButtonF1Click));
    connect(ButtonF2, &QPushButton::clicked, this, guarded(&TFormOption::ButtonF2Click));
    connect(ButtonY1, &QPushButton::clicked, this, guarded(&TFormOption::ButtonY1Click));
    connect(ButtonY2, &QPushButton::clicked, this, guarded(&TFormOption::ButtonY2Click));
    // The radio buttons and the check box are connected to clicked, not toggled: setChecked in
    // code does not run these handlers. LoadFromMain must therefore call RadioButtonY1Click
    // itself, and that handler can set CheckBoxY1 without starting CheckBoxY1Click.
    connect(RadioButtonY1, &QRadioButton::clicked, this, guarded(&TFormOption::RadioButtonY1Click));
    connect(RadioButtonY2, &QRadioButton::clicked, this, guarded(&TFormOption::RadioButtonY2Click));
    connect(CheckBoxY1, &QCheckBox::clicked, this, guarded(&TFormOption::CheckBoxY1Click));
}

void TFormOption::PlaceOnScreenCentre() {
    // The owner's screen counts, so that the dialog opens on the same monitor as the calendar
    // window.
    const QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
    if (!shownOn) return;
    // On a 1920 by 1080 screen at the origin the centre is (959, 539), and the dialog moves to
    // (691, 421).
    move(shownOn->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TFormOption::keyPressEvent(QKeyEvent* event) {
    // Not QDialog's: Enter and Escape mean nothing here.
    QWidget::keyPressEvent(event);
}

// ---- loading ----

void TFormOption::FormCreate() { LoadFromMain(); }

// Reads the calendar state without changing it. A scroll bar without a range is reported by an
// exception, thrown at the very end so that it cannot cut the loading short.
void TFormOption::LoadFromMain() {
    for (int i = 0; i < 7; ++i) CheckBoxK[i]->setChecked(main_.HolidayFlags[i] != 0);
    loadY1_ = LoadSpin(UpDownY1, main_.SlotOffset1);
    loadY2_ = LoadSpin(UpDownY2, main_.SlotOffset2);
    // The furthest position at which seven columns (and below, five rows) still fit in the
    // picture. A picture 640 wide with cells of 60 gives 640 - 420 = 220; with cells of 100 it
    // gives -60, and there is no valid position. The 64-bit product cannot overflow.
    xRangeValid_ = LoadScrollBar(ScrollBarH1, std::int64_t{imageFrontSize_.width()} - 7 * std::int64_t{main_.CellWidth},
                                 main_.CalendarX);
    yRangeValid_ = LoadScrollBar(ScrollBarH2,
                                 std::int64_t{imageFrontSize_.height()} - 5 * std::int64_t{main_.CellHeight},
                                 main_.CalendarY);
    const SlotLabelState& label1 = main_.Label1State;
    loadH_[0] = LoadSpin(UpDownH[0], label1.Left);
    loadH_[1] = LoadSpin(UpDownH[1], label1.Top);
    loadH_[2] = LoadSpin(UpDownH[2], label1.Width);
    loadH_[3] = LoadSpin(UpDownH[3], label1.Height);
    LoadSample(sample1_, label1);
    const SlotLabelState& label2 = main_.Label2State;
    loadH_[4] = LoadSpin(UpDownH[4], label2.Left);
    loadH_[5] = LoadSpin(UpDownH[5], label2.Top);
    loadH_[6] = LoadSpin(UpDownH[6], label2.Width);
    loadH_[7] = LoadSpin(UpDownH[7], label2.Height);
    LoadSample(sample2_, label2);
    wallFileName_ = main_.WallFileName;
    panelFileName_ = main_.PanelFileName;
    EditF1->setText(TextFromPath(wallFileName_));
    EditF2->setText(TextFromPath(panelFileName_));
    loadD1_ = LoadSpin(UpDownD1, main_.KeepDays);
    // Comes after both LoadSample calls, because it shows the first slot's backdrop and
    // transparency. The first radio button is already checked from CreateSlotPage.
    RadioButtonY1Click();
    // Everything else is loaded and the dialog stays usable; the position
    // that has no range is left as the main window has it.
    if (!xRangeValid_ || !yRangeValid_) throw ScrollBarRangeError();
}

TFormOption::SpinLoad TFormOption::LoadSpin(TUpDown* upDown, std::int32_t value) {
    // The spin controls hold signed 16-bit values.
    upDown->SetPosition(static_cast<std::int16_t>(value));
    // Keeps the value as stored beside the one the control took, for AppliedSpin to compare later.
    // KeepDays = 500 in a range of 1 to 365 yields {500, 365}.
    return {value, upDown->Position()};
}

std::int32_t TFormOption::AppliedSpin(const TUpDown* upDown, const SpinLoad& load) const {
    // A value outside the control's range is shown at the range's end; left
    // there untouched, the main window keeps its own value.
    return upDown->Position() == load.shown ? load.loaded : upDown->Position();
}

bool TFormOption::LoadScrollBar(QScrollBar* bar, std::int64_t upperEnd, std::int32_t position) {
    // Zero is a valid end, with 0 as the one position. Below zero the bar is disabled, and the
    // false result makes Button1Click leave the stored coordinate alone.
    if (upperEnd < 0) {
        bar->setRange(0, 0);
        bar->setEnabled(false);
        return false;
    }
    bar->setRange(0, static_cast<int>(std::min<std::int64_t>(upperEnd, std::numeric_limits<int>::max())));
    // Unlike the spin controls, the bar does not remember the original: a position of 300 in a
    // range of 0 to 220 becomes 220, and applying writes 220.
    bar->setValue(position);  // brought to the nearest end of the range
    return true;
}

void TFormOption::LoadSample(SlotLabelState& sample, const SlotLabelState& from) {
    // The slot is told by the address of sample, so the argument has to be sample1_ or sample2_
    // itself, not a copy. The backdrop is cut at the stored label position; later changes on the
    // position page do not move it.
    CopyLook(from, sample);
    (&sample == &sample1_ ? backdrop1_ : backdrop2_) =
        WallpaperUnder(main_.WallBitmap, from, SampleBackdrop->size(), palette().color(QPalette::Window));
    ShowSample(&sample == &sample1_ ? 1 : 2);
}

void TFormOption::ShowSample(int slot) {
    // Also works on the label that is hidden at the moment, which lets the loading prepare both
    // slots; which one is visible is up to the radio button handlers.
    TSlotLabel* label = slot == 1 ? LabelY1 : LabelY2;
    label->ApplyLook(slot == 1 ? sample1_ : sample2_);
}

// Slot 1 is the answer whenever the second radio button is not checked.
int TFormOption::SelectedSlot() const { return RadioButtonY2->isChecked() ? 2 : 1; }

// ---- handlers ----

void TFormOption::Button1Click() {
    // The one handler here that writes to the calendar state. Any nonzero flag was loaded as
    // checked and goes back as 1.
    for (int i = 0; i < 7; ++i) main_.HolidayFlags[i] = CheckBoxK[i]->isChecked() ? 1 : 0;
    main_.SlotOffset1 = static_cast<std::int16_t>(AppliedSpin(UpDownY1, loadY1_));
    main_.SlotOffset2 = static_cast<std::int16_t>(AppliedSpin(UpDownY2, loadY2_));
    // A bar without a range stands at 0, which is not the calendar's position; writing it would
    // move the calendar.
    if (xRangeValid_) main_.CalendarX = ScrollBarH1->value();
    if (yRangeValid_) main_.CalendarY = ScrollBarH2->value();
    SlotLabelState& label1 = main_.Label1State;
    label1.Left = AppliedSpin(UpDownH[0], loadH_[0]);
    label1.Top = AppliedSpin(UpDownH[1], loadH_[1]);
    label1.Width = AppliedSpin(UpDownH[2], loadH_[2]);
    label1.Height = AppliedSpin(UpDownH[3], loadH_[3]);
    CopyLook(sample1_, label1);
    SlotLabelState& label2 = main_.Label2State;
    label2.Left = AppliedSpin(UpDownH[4], loadH_[4]);
    label2.Top = AppliedSpin(UpDownH[5], loadH_[5]);
    label2.Width = AppliedSpin(UpDownH[6], loadH_[6]);
    label2.Height = AppliedSpin(UpDownH[7], loadH_[7]);
    CopyLook(sample2_, label2);
    main_.WallFileName = wallFileName_;
    main_.PanelFileName = panelFileName_;
    main_.KeepDays = static_cast<std::int16_t>(AppliedSpin(UpDownD1, loadD1_));
    // Called once both label states are complete, bounds as well as look; an earlier call would
    // work with a mix of old and new values.
    main_.ApplySlotLabels();
    close();
}

void TFormOption::Button2Click() { close(); }

void TFormOption::ScrollBarH1Change() {
    LabelH1->setText(TextFromUtf8("カレンダーＸ座標 = ") + QString::number(ScrollBarH1->value()));
}

void TFormOption::ScrollBarH2Change() {
    LabelH2->setText(TextFromUtf8("カレンダーＹ座標 = ") + QString::number(ScrollBarH2->value()));
}

bool TFormOption::ChooseFileInto(const QString& filterPairs, std::string& path, QLineEdit* edit) {
    // When nothing is chosen, the path and the edit both keep what they had. lastChosenFile_ is
    // shared by the two file buttons, so a choice made with one is handed to the chooser opened by
    // the other.
    const std::optional<QString> chosen = ChooseExistingFile(this, filterPairs, lastChosenFile_);
    if (!chosen) return false;
    lastChosenFile_ = *chosen;
    // The path is kept as bytes in the system's file name encoding, and the edit shows the text
    // made from those same bytes. The calendar state gets the path when the settings are applied.
    path = QFile::encodeName(*chosen).toStdString();
    edit->setText(TextFromPath(path));
    return true;
}

void TFormOption::ButtonF1Click() { ChooseFileInto(TextFromUtf8(kWallFilter), wallFileName_, EditF1); }

void TFormOption::ButtonF2Click() { ChooseFileInto(TextFromUtf8(kPanelFilter), panelFileName_, EditF2); }

void TFormOption::ButtonY1Click() {
    SlotLabelState& sample = SelectedSample();
    // The values go in by position, with four bools in a row: a changed field order in
    // SlotFontChoice would still compile but swap styles.
    const SlotFontChoice preset{sample.FontName, sample.FontSize, sample.FontColor, sample.Bold,
                                sample.Italic,   sample.Underline, sample.StrikeOut};
    const std::optional<SlotFontChoice> chosen = ChooseSlotFont(this, preset);
    if (!chosen) return;
    // Color and Transparent are not part of the font choice and stay as they are in the sample.
    sample.FontName = chosen->FontName;
    sample.FontSize = chosen->FontSize;
    sample.FontColor = chosen->FontColor;
    sample.Bold = chosen->Bold;
    sample.Italic = chosen->Italic;
    sample.Underline = chosen->Underline;
    sample.StrikeOut = chosen->StrikeOut;
    ShowSample(SelectedSlot());
}

void TFormOption::ButtonY2Click() {
    // Starts from the colour last chosen in this dialog, for either slot, not from the selected
    // sample's present background.
    const std::optional<QColor> chosen = ChooseColor(this, lastColor_);
    if (!chosen) return;
    lastColor_ = *chosen;
    SelectedSample().Color = StoredFromColor(*chosen);
    ShowSample(SelectedSlot());
}

void TFormOption::RadioButtonY1Click() {
    LabelY1->show();
    LabelY2->hide();
    // The backdrop, the check box and the colour button are shared by both slots, so each switch
    // has to reload all three from the slot's sample.
    SampleBackdrop->setPixmap(backdrop1_);
    CheckBoxY1->setChecked(sample1_.Transparent);
    ButtonY2->setEnabled(!sample1_.Transparent);
}

void TFormOption::RadioButtonY2Click() {
    LabelY2->show();
    LabelY1->hide();
    SampleBackdrop->setPixmap(backdrop2_);
    CheckBoxY1->setChecked(sample2_.Transparent);
    ButtonY2->setEnabled(!sample2_.Transparent);
}

void TFormOption::CheckBoxY1Click() {
    const bool transparent = CheckBoxY1->isChecked();
    // Goes to the sample of the selected slot alone. The stored background colour is kept while
    // the slot is transparent, so unchecking the box brings it back.
    SelectedSample().Transparent = transparent;
    ButtonY2->setEnabled(!transparent);
    ShowSample(SelectedSlot());
}

}  // namespace zv
