#include "forms/SettingsDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <variant>

#include "forms/AccessibleNames.h"
#include "forms/DesignControls.h"
#include "forms/SettingsDialogChoosers.h"
#include "forms/SlotLabel.h"
#include "forms/UpDown.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/widgets/CentreOnScreen.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/JapaneseFonts.h"
#include "platform/widgets/WidgetText.h"

namespace zv {

// The main window points this at the dialog after the constructor has returned, so code run by
// FormCreate must not rely on it.
TFormOption* FormOption = nullptr;

namespace {

constexpr int kClientWidth = 537;
constexpr int kClientHeight = 237;
// Shared by the bevel, the backdrop and both samples, which all lie on the same spot.
constexpr QRect kSampleBounds{168, 64, 257, 41};

// Caption and patterns alternate, parted by a bar; the patterns of one filter are parted by
// semicolons.
const char* const kWallFilter = "画像ファイル(*.jpg *.jpeg *.bmp)|*.jpg;*.jpeg;*.bmp|すべてのファイル(*.*)|*.*";
const char* const kPanelFilter = "ビットマップ(*.BMP)|*.bmp|すべてのファイル(*.*)|*.*";

constexpr Qt::Alignment kCentredText = Qt::AlignHCenter | Qt::AlignTop;

// Object names count from 1 while the arrays count from 0: the control at index 2 of EditH is
// named EditH3.
QString Numbered(const char* stem, int number) { return QString::fromLatin1(stem) + QString::number(number); }

// What lies under a slot label on the calendar: the wallpaper from the
// label's corner on, as large as the sample; where the wallpaper ends (or
// before it has loaded) the dialog's own face.
QPixmap WallpaperUnder(const Raster& wall, const SlotLabelState& label, QSize size, QColor face) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(face);
    for (int y = 0; y < size.height(); ++y) {
        // Added in 64 bits, as a stored label position near the end of the 32-bit range would
        // overflow. Positions off the wallpaper keep the face colour: with Left at -10, sample
        // columns 0 to 9 stay plain and column 10 shows wallpaper column 0.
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

// The slot label's look that the sample carries.
void CopyLook(const SlotLabelState& from, SlotLabelState& to) {
    // Position, size, caption and hint stay as the target has them. Loading thus keeps the
    // sample's own bounds and text, and applying keeps the label geometry that the spin controls
    // have just stored.
    to.SetFont(from.Font());
    to.Color = from.Color;
    to.Transparent = from.Transparent;
}

// The sample's look as the apply hands it back.
void StoreLook(const SlotLabelState& sample, LabelOptions& label, SlotFont& font) {
    font = sample.Font();
    label.FontName = font.FontName;
    label.FontSize = font.FontSize;
    label.FontColor = font.FontColor;
    label.Color = sample.Color;
    label.Transparent = sample.Transparent;
}

}  // namespace

TFormOption::TFormOption(const TCalendarState& main, QSize imageFrontSize, QWidget* owner)
    : QDialog(owner), main_(main), imageFrontSize_(imageFrontSize), edited_(main.CurrentSettings()) {
    setObjectName(QStringLiteral("FormOption"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(ProgramFont());
    setWindowTitle(TextFromUtf8("環境設定"));
    setFixedSize(kClientWidth, kClientHeight);
    CreateControls();
    ConnectEvents();
    CentreOverOwner(*this);
    Guard([this] { FormCreate(); });
}

TFormOption::~TFormOption() {
    // Cleared only while it still points here, so a pointer to another dialog would survive.
    if (FormOption == this) FormOption = nullptr;
}

std::int32_t TFormOption::Spin::Value() const {
    // The field is a variant of pointers, so one table can hold settings of different integer
    // types; the visit reads through whichever pointer is there and returns 32 bits.
    return std::visit([](const auto* value) -> std::int32_t { return *value; }, field);
}

void TFormOption::Spin::Store(std::int32_t value) const {
    // What is applied is the stored value or a position of the control,
    // both of which fit the field.
    std::visit([value](auto* to) { *to = static_cast<std::remove_pointer_t<decltype(to)>>(value); }, field);
}

// ---- controls ----

void TFormOption::CreateControls() {
    PageControl1 = Placed(new QTabWidget(this), "PageControl1", {0, 0, 537, 201});
    const char* const tabs[] = {"休日設定",       "表示位置設定", "ファイル設定", "予定表示設定",
                                "データ整理設定", "iCalendar",    "デスクトップ"};
    for (int i = 0; i < 7; ++i) {
        TabSheet[i] = new QWidget;
        TabSheet[i]->setObjectName(Numbered("TabSheet", i + 1));
        PageControl1->addTab(TabSheet[i], TextFromUtf8(tabs[i]));
    }
    CreateHolidayPage();
    CreatePositionPage();
    CreateFilePage();
    CreateSlotPage();
    CreateKeepPage();
    CreateIcsPage();
    CreateDesktopPage();
    // One table drives both the loading and the applying of every spin control.
    OptionValues& values = edited_.Options;
    LabelOptions& label1 = values.Label1;
    LabelOptions& label2 = values.Label2;
    spins_ = {
        {UpDownY1, &values.SlotOffset1}, {UpDownY2, &values.SlotOffset2}, {UpDownH[0], &label1.Left},
        {UpDownH[1], &label1.Top},       {UpDownH[2], &label1.Width},     {UpDownH[3], &label1.Height},
        {UpDownH[4], &label2.Left},      {UpDownH[5], &label2.Top},       {UpDownH[6], &label2.Width},
        {UpDownH[7], &label2.Height},    {UpDownD1, &values.KeepDays},
    };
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
    MakeLabel(page, {}, "休日表示にする曜日を指定します", {8, 16, 217, 17});
    const char* const days[] = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};
    for (int i = 0; i < 7; ++i) {
        // The index is also the one into HolidayFlags, with Sunday at 0, so the order of the
        // captions must not change.
        CheckBoxK[i] =
            Placed(new QCheckBox(TextFromUtf8(days[i]), page), Numbered("CheckBoxK", i + 1), {16 + 72 * i, 40, 65, 17});
        if (i > 0) setTabOrder(CheckBoxK[i - 1], CheckBoxK[i]);
    }
    CheckBoxK8 =
        Placed(new QCheckBox(TextFromUtf8("国民の祝日を休日として表示"), page), "CheckBoxK8", {16, 72, 281, 17});
    setTabOrder(CheckBoxK[6], CheckBoxK8);
}

void TFormOption::CreatePositionPage() {
    QWidget* page = TabSheet[1];
    MakeLabel(page, {}, "各コンポーネントの位置を指定します", {8, 16, 513, 17}, kCentredText);
    LabelH1 = MakeLabel(page, "LabelH1", "カレンダーＸ座標 = 0", {16, 40, 241, 17}, kCentredText);
    LabelH2 = MakeLabel(page, "LabelH2", "カレンダーＹ座標 = 0", {272, 40, 241, 17}, kCentredText);
    const auto makeBar = [page](const char* name, QRect bounds) {
        auto* bar = Placed(new QScrollBar(Qt::Horizontal, page), name, bounds);
        // One pixel for arrow and page clicks alike.
        bar->setSingleStep(1);
        bar->setPageStep(1);
        // A placeholder: LoadScrollBar sets the real range once the picture and cell sizes are
        // read.
        bar->setRange(0, 0);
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

    MakeLabel(page, {}, "予定表示の配置", {16, 88, 185, 17});
    const char* const headings[] = {"Ｘ座標", "Ｙ座標", "横幅", "縦幅"};
    const int lefts[] = {80, 152, 232, 304};
    for (int c = 0; c < 4; ++c) MakeLabel(page, {}, headings[c], {lefts[c], 104, 65, 17}, kCentredText);
    const char* const rows[] = {"予定表示１", "予定表示２"};
    MakeLabel(page, {}, rows[0], {16, 123, 65, 17});
    MakeLabel(page, {}, rows[1], {16, 147, 65, 17});
    for (int i = 0; i < 8; ++i) {
        // Index 6 gives row 1 and column 2: EditH7 lies at x 232, y 144, edits the width of slot 2
        // and has a minimum of 1. The spin table relies on this order.
        const int row = i / 4;
        const int column = i % 4;
        EditH[i] = MakeEdit(page, Numbered("EditH", i + 1), {lefts[column], 120 + 24 * row, 49, 20});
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
    MakeLabel(page, {}, "この項目はアプリケーションの再起動が必要です", {16, 16, 497, 17}, kCentredText);
    const QLabel* wallCaption = MakeLabel(page, {}, "壁紙ファイル名", {16, 40, 161, 17});
    EditF1 = Placed(new QLineEdit(QStringLiteral("EditF1"), page), "EditF1", {16, 56, 417, 20});
    ButtonF1 = MakeButton(page, "ButtonF1", "変更", {440, 54, 75, 25});
    const QLabel* panelCaption = MakeLabel(page, {}, "パネルファイル名", {16, 88, 161, 17});
    EditF2 = Placed(new QLineEdit(QStringLiteral("EditF2"), page), "EditF2", {16, 104, 417, 20});
    ButtonF2 = MakeButton(page, "ButtonF2", "変更", {440, 102, 75, 25});
    EditF1->setAccessibleName(wallCaption->text());
    EditF2->setAccessibleName(panelCaption->text());
    // Both buttons read "変更": the description tells which file each changes.
    ButtonF1->setAccessibleDescription(EditF1->accessibleName());
    ButtonF2->setAccessibleDescription(EditF2->accessibleName());
    for (QLineEdit* edit : {EditF1, EditF2}) {
        // The box only displays the path; what is applied is the string that ChooseFileInto fills,
        // so typed text would be lost.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);  // skipped by the Tab key
    }
    setTabOrder(ButtonF1, ButtonF2);
}

void TFormOption::CreateSlotPage() {
    QWidget* page = TabSheet[3];
    MakeLabel(page, {}, "予定表示オフセット", {8, 16, 113, 17}, kCentredText);
    const QLabel* slot1Caption = MakeLabel(page, {}, "予定欄１", {16, 43, 49, 17});
    const QLabel* slot2Caption = MakeLabel(page, {}, "予定欄２", {16, 75, 49, 17});
    EditY1 = MakeEdit(page, "EditY1", {64, 40, 33, 20});
    EditY2 = MakeEdit(page, "EditY2", {64, 72, 33, 20});
    UpDownY1 = MakeUpDown(page, "UpDownY1", EditY1, -100, 100, 0);
    UpDownY2 = MakeUpDown(page, "UpDownY2", EditY2, -100, 100, 0);
    NameSpinControl(EditY1, UpDownY1, slot1Caption->text());
    NameSpinControl(EditY2, UpDownY2, slot2Caption->text());

    auto* separator = new QFrame(page);
    separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    separator->setGeometry(136, 8, 2, 161);

    MakeLabel(page, {}, "フォント設定", {168, 16, 257, 17}, kCentredText);
    RadioButtonY1 =
        Placed(new QRadioButton(TextFromUtf8("予定欄１フォント"), page), "RadioButtonY1", {176, 40, 121, 17});
    RadioButtonY2 =
        Placed(new QRadioButton(TextFromUtf8("予定欄２フォント"), page), "RadioButtonY2", {304, 40, 121, 17});
    RadioButtonY1->setChecked(true);

    Bevel1 = Placed(new QFrame(page), "Bevel1", kSampleBounds);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Two pixels in from each side leave the bevel's frame visible: 257 x 41 becomes 253 x 37.
    // WallpaperUnder makes its pictures in this size.
    SampleBackdrop = Placed(new QLabel(page), "SampleBackdrop", kSampleBounds.adjusted(2, 2, -2, -2));
    SampleBackdrop->setAccessibleName(TextFromUtf8("表示見本の背景 (壁紙)"));
    const auto makeSample = [page](const char* name) {
        auto* sample = new TSlotLabel(page);
        sample->setObjectName(QString::fromLatin1(name));
        sample->setAlignment(Qt::AlignCenter);
        return sample;
    };
    // Created after the backdrop so that they stack over it; a transparent sample then shows the
    // wallpaper behind its text.
    LabelY1 = makeSample("LabelY1");
    LabelY2 = makeSample("LabelY2");
    // At design both samples show the dialog's own font, transparent.
    for (SlotLabelState& sample : samples_) {
        // Both start from the design of slot 1 and differ only after LoadSample has copied the
        // look of each label.
        sample = DesignSlotLabel(1);
        sample.Left = kSampleBounds.left();
        sample.Top = kSampleBounds.top();
        sample.Width = kSampleBounds.width();
        sample.Height = kSampleBounds.height();
        sample.Caption = Sjis("表示見本です");
        sample.Hint.clear();
    }
    ShowSample(1);
    ShowSample(2);
    // Both samples fill the same bounds, so just one may be visible; it has to match the radio
    // button checked above.
    LabelY2->hide();

    ButtonY1 = MakeButton(page, "ButtonY1", "フォント変更", {440, 64, 75, 41});
    CheckBoxY1 = Placed(new QCheckBox(TextFromUtf8("透過表示"), page), "CheckBoxY1", {168, 112, 185, 17});
    CheckBoxY1->setChecked(true);
    ButtonY2 = MakeButton(page, "ButtonY2", "カラー変更", {440, 112, 75, 25});
    // A background colour can be chosen only for an opaque label. SelectSample and CheckBoxY1Click
    // keep this button and the check box in step in the same way.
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
        MakeLabel(page, {}, "過去の予定を保持する日数", {16, 16, 145, 17}, Qt::AlignLeft | Qt::AlignVCenter);
    EditD1 = MakeEdit(page, "EditD1", {168, 16, 57, 20});
    EditD1->setFocusPolicy(Qt::ClickFocus);  // skipped by the Tab key
    UpDownD1 = MakeUpDown(page, "UpDownD1", EditD1, 1, 365, 1);
    NameSpinControl(EditD1, UpDownD1, caption->text());
}

void TFormOption::ConnectEvents() {
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TFormOption::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TFormOption::Button2Click));
    connect(ScrollBarH1, &QScrollBar::valueChanged, this, Guarded(this, &TFormOption::ScrollBarH1Change));
    connect(ScrollBarH2, &QScrollBar::valueChanged, this, Guarded(this, &TFormOption::ScrollBarH2Change));
    connect(ButtonF1, &QPushButton::clicked, this, Guarded(this, &TFormOption::ButtonF1Click));
    connect(ButtonF2, &QPushButton::clicked, this, Guarded(this, &TFormOption::ButtonF2Click));
    connect(ButtonY1, &QPushButton::clicked, this, Guarded(this, &TFormOption::ButtonY1Click));
    connect(ButtonY2, &QPushButton::clicked, this, Guarded(this, &TFormOption::ButtonY2Click));
    connect(RadioButtonY1, &QRadioButton::clicked, this, Guarded(this, &TFormOption::RadioButtonY1Click));
    connect(RadioButtonY2, &QRadioButton::clicked, this, Guarded(this, &TFormOption::RadioButtonY2Click));
    connect(CheckBoxY1, &QCheckBox::clicked, this, Guarded(this, &TFormOption::CheckBoxY1Click));
    connect(ButtonI1, &QPushButton::clicked, this, Guarded(this, &TFormOption::ButtonI1Click));
    connect(ButtonI2, &QPushButton::clicked, this, Guarded(this, &TFormOption::ButtonI2Click));
}

void TFormOption::keyPressEvent(QKeyEvent* event) {
    // Not QDialog's: Enter and Escape mean nothing here.
    QWidget::keyPressEvent(event);
}

// ---- loading ----

void TFormOption::FormCreate() { LoadFromMain(); }

void TFormOption::LoadFromMain() {
    for (int i = 0; i < 7; ++i) CheckBoxK[i]->setChecked(main_.HolidayFlags[i] != 0);
    CheckBoxK8->setChecked(main_.NationalHolidays);
    for (Spin& spin : spins_) {
        spin.setting = SpinSetting(spin.Value(), spin.control->Minimum(), spin.control->Maximum());
        spin.control->SetPosition(spin.setting.Shown());
    }
    xRangeValid_ =
        LoadScrollBar(ScrollBarH1, std::int64_t{imageFrontSize_.width()} - kGridColumns * std::int64_t{main_.CellWidth},
                      main_.CalendarX);
    yRangeValid_ = LoadScrollBar(
        ScrollBarH2, std::int64_t{imageFrontSize_.height()} - kGridRowsKeptInPicture * std::int64_t{main_.CellHeight},
        main_.CalendarY);
    LoadSample(1, main_.Label1State);
    LoadSample(2, main_.Label2State);
    wallFileName_ = main_.WallFileName;
    panelFileName_ = main_.PanelFileName;
    EditF1->setText(TextFromPath(wallFileName_));
    EditF2->setText(TextFromPath(panelFileName_));
    LoadDesktopPage();
    SelectSample(1);
    // Everything else is loaded and the dialog stays usable; the position
    // that has no range is left as the main window has it.
    if (!xRangeValid_ || !yRangeValid_) throw ScrollBarRangeError();
}

bool TFormOption::LoadScrollBar(QScrollBar* bar, std::int64_t upperEnd, std::int32_t position) {
    // An end of exactly 0 still counts as a range: the bar stays enabled with one position, and
    // applying stores 0. Only a negative end switches the bar off and makes the caller keep the
    // old coordinate.
    if (upperEnd < 0) {
        bar->setRange(0, 0);
        bar->setEnabled(false);
        return false;
    }
    bar->setRange(0, static_cast<int>(std::min<std::int64_t>(upperEnd, std::numeric_limits<int>::max())));
    bar->setValue(position);  // brought to the nearest end of the range
    return true;
}

void TFormOption::LoadSample(int slot, const SlotLabelState& from) {
    CopyLook(from, samples_[slot - 1]);
    backdrops_[slot - 1] =
        WallpaperUnder(main_.Wallpaper(), from, SampleBackdrop->size(), palette().color(QPalette::Window));
    ShowSample(slot);
}

void TFormOption::ShowSample(int slot) { SampleLabel(slot)->ApplyLook(samples_[slot - 1]); }

void TFormOption::SelectSample(int slot) {
    SampleLabel(slot)->show();
    // 3 - slot is the other slot: 1 gives 2, and 2 gives 1.
    SampleLabel(3 - slot)->hide();
    SampleBackdrop->setPixmap(backdrops_[slot - 1]);
    const bool transparent = samples_[slot - 1].Transparent;
    // The check box and the colour button are shared by both slots, so they are set again from the
    // sample now on view.
    CheckBoxY1->setChecked(transparent);
    ButtonY2->setEnabled(!transparent);
}

int TFormOption::SelectedSlot() const { return RadioButtonY2->isChecked() ? 2 : 1; }

// ---- handlers ----

void TFormOption::Button1Click() {
    OptionValues& values = edited_.Options;
    for (int i = 0; i < 7; ++i) values.HolidayFlags[i] = CheckBoxK[i]->isChecked() ? 1 : 0;
    values.NationalHolidays = CheckBoxK8->isChecked();
    for (const Spin& spin : spins_) spin.Store(spin.setting.Applied(spin.control->Position()));
    if (xRangeValid_) values.CalendarX = ScrollBarH1->value();
    if (yRangeValid_) values.CalendarY = ScrollBarH2->value();
    StoreLook(samples_[0], values.Label1, edited_.Fonts[0]);
    StoreLook(samples_[1], values.Label2, edited_.Fonts[1]);
    values.WallFileName = wallFileName_;
    values.PanelFileName = panelFileName_;
    chosen_ = edited_;
    chosenDesktop_ = ReadDesktopPage();
    StoreSyncSettings();
    close();
}

// Nothing has to be undone, as the calendar state has not been touched.
void TFormOption::Button2Click() { close(); }

void TFormOption::ScrollBarH1Change() {
    LabelH1->setText(TextFromUtf8("カレンダーＸ座標 = ") + QString::number(ScrollBarH1->value()));
}

void TFormOption::ScrollBarH2Change() {
    LabelH2->setText(TextFromUtf8("カレンダーＹ座標 = ") + QString::number(ScrollBarH2->value()));
}

bool TFormOption::ChooseFileInto(const QString& filterPairs, std::string& path, QLineEdit* edit) {
    // Both file buttons share the last chosen file, so a choice made for one is handed to the next
    // chooser of either. Cancelling leaves the path, the box and that memory as they were.
    const std::optional<QString> chosen = ChooseExistingFile(this, filterPairs, lastChosenFile_);
    if (!chosen) return false;
    lastChosenFile_ = *chosen;
    // The path is kept as bytes in the file system's encoding, and the box shows it decoded again,
    // just as it does for a path loaded from the settings.
    path = QFile::encodeName(*chosen).toStdString();
    edit->setText(TextFromPath(path));
    return true;
}

void TFormOption::ButtonF1Click() { ChooseFileInto(TextFromUtf8(kWallFilter), wallFileName_, EditF1); }

void TFormOption::ButtonF2Click() { ChooseFileInto(TextFromUtf8(kPanelFilter), panelFileName_, EditF2); }

void TFormOption::ButtonY1Click() {
    // A reference into the working samples: the font reaches the calendar's own label only through
    // Button1Click.
    SlotLabelState& sample = SelectedSample();
    const std::optional<SlotFont> chosen = ChooseSlotFont(this, sample.Font());
    if (!chosen) return;
    sample.SetFont(*chosen);
    ShowSample(SelectedSlot());
}

void TFormOption::ButtonY2Click() {
    // The chooser gets the last colour picked in this dialog, for whichever slot, and not the
    // sample's present colour.
    const std::optional<QColor> chosen = ChooseColor(this, lastColor_);
    if (!chosen) return;
    lastColor_ = *chosen;
    SelectedSample().Color = StoredFromColor(*chosen);
    ShowSample(SelectedSlot());
}

void TFormOption::RadioButtonY1Click() { SelectSample(1); }

void TFormOption::RadioButtonY2Click() { SelectSample(2); }

void TFormOption::CheckBoxY1Click() {
    const bool transparent = CheckBoxY1->isChecked();
    // The colour is left alone, so clearing the box again brings back the one the sample had.
    SelectedSample().Transparent = transparent;
    ButtonY2->setEnabled(!transparent);
    ShowSample(SelectedSlot());
}

}  // namespace zv
