/*
 * A modal font chooser that edits a copy of a SlotFont. The constructor fills the boxes from the
 * preset and remembers which face row, size text and colour row stand for it. Choice() compares
 * the boxes with those marks and replaces face, size and colour only where they differ, so stored
 * values the boxes cannot show exactly survive; style and effects are read straight from their
 * boxes. Box changes run ShowSample(), which restyles the sample text and enables OK only while
 * Choice() yields a font.
 */
#include "forms/SettingsDialogFontChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "forms/SlotLabel.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/JapaneseFonts.h"
#include "platform/widgets/WidgetText.h"

namespace zv {
namespace {

struct NamedColor {
    // Red sits in the low byte and blue in the high one: 0x0000FF is listed as 赤 (red) and
    // 0xFF0000 as 青 (blue). ColorFromStored() turns the value into a QColor for display.
    std::int32_t stored;
    const char* utf8Name;
};

// The desktop font chooser's colour list, in its order.
constexpr std::array kStandardColors{
    NamedColor{0x000000, "黒"},       NamedColor{0x000080, "栗色"}, NamedColor{0x008000, "緑"},
    NamedColor{0x008080, "オリーブ"}, NamedColor{0x800000, "紺"},   NamedColor{0x800080, "紫"},
    NamedColor{0x808000, "青緑"},     NamedColor{0x808080, "灰色"}, NamedColor{0xC0C0C0, "銀"},
    NamedColor{0x0000FF, "赤"},       NamedColor{0x00FF00, "黄緑"}, NamedColor{0x00FFFF, "黄"},
    NamedColor{0xFF0000, "青"},       NamedColor{0xFF00FF, "赤紫"}, NamedColor{0xFFFF00, "水色"},
    NamedColor{0xFFFFFF, "白"},
};

// Suggestions only: SizeBox is editable, so sizes between these can be typed.
constexpr std::array kSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

QIcon Swatch(const QColor& color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(color);
    QPainter frame(&pixmap);
    frame.setPen(Qt::black);
    // With a one-pixel pen drawRect covers one pixel more than the width and height it is given,
    // so 23 by 11 puts the frame on the outermost pixels of the 24 by 12 pixmap.
    frame.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

// Gives the row in StyleBox, whose entries must keep this order: bold adds 2 and italic adds 1, so
// bold italic is row 3. Choice() and ShowSample() undo it with style >= 2 and style % 2 == 1, so a
// change to the list has to be made in all of these places.
int StyleIndex(bool bold, bool italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }

}  // namespace

TSlotFontDialog::TSlotFontDialog(const SlotFont& preset, QWidget* parent) : QDialog(parent), preset_(preset) {
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(TextFromUtf8("フォント"));

    FaceBox = new QComboBox(this);
    FaceBox->setObjectName(QStringLiteral("FaceBox"));
    const QString presetFace = FontFamilyFromStored(preset.FontName);
    // The stored face stays on offer under its own name even where it is
    // not installed (it is shown through its substitute).
    FaceBox->addItem(presetFace);
    // The preset face is added first and a combo box selects the first item it receives, so row 0
    // is also the current row. Later faces must be appended, or this index would point at another
    // name.
    presetFaceIndex_ = 0;
    // The Windows names settings files carry are on offer too, each shown
    // in the font it stands for; the name chosen is the name stored.
    for (const QString& windowsFace : WindowsJapaneseFaceNames()) {
        if (windowsFace == presetFace) continue;
        FaceBox->addItem(windowsFace);
        FaceBox->setItemData(FaceBox->count() - 1, QFont(windowsFace), Qt::FontRole);
    }
    const QStringList windowsFaces = WindowsJapaneseFaceNames();
    // Families already added above are skipped; a second row with the preset's name would count as
    // a changed face in Choice().
    for (const QString& family : QFontDatabase::families())
        if (family != presetFace && !windowsFaces.contains(family)) FaceBox->addItem(family);

    StyleBox = new QComboBox(this);
    StyleBox->setObjectName(QStringLiteral("StyleBox"));
    for (const char* style : {"標準", "斜体", "太字", "太字 斜体"}) StyleBox->addItem(TextFromUtf8(style));
    StyleBox->setCurrentIndex(StyleIndex(preset.Bold, preset.Italic));

    SizeBox = new QComboBox(this);
    SizeBox->setObjectName(QStringLiteral("SizeBox"));
    SizeBox->setEditable(true);
    SizeBox->setInsertPolicy(QComboBox::NoInsert);
    // The validator still lets unfinished input such as an empty text stand in the box, which is
    // why Choice() checks the size again.
    SizeBox->setValidator(new QIntValidator(1, 32767, SizeBox));
    for (int size : kSizes) SizeBox->addItem(QString::number(size));
    // A stored size of zero or less is shown as an empty box. Choice() compares texts, so with a
    // preset of -12 an untouched empty box equals presetSizeText_ and -12 is kept.
    presetSizeText_ = preset.FontSize > 0 ? QString::number(preset.FontSize) : QString();
    // Set after the list is filled, because adding the first size makes it the current text.
    SizeBox->setEditText(presetSizeText_);

    StrikeOutBox = new QCheckBox(TextFromUtf8("取り消し線"), this);
    StrikeOutBox->setObjectName(QStringLiteral("StrikeOutBox"));
    StrikeOutBox->setChecked(preset.StrikeOut);
    UnderlineBox = new QCheckBox(TextFromUtf8("下線"), this);
    UnderlineBox->setObjectName(QStringLiteral("UnderlineBox"));
    UnderlineBox->setChecked(preset.Underline);

    ColorBox = new QComboBox(this);
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    for (const NamedColor& named : kStandardColors) {
        ColorBox->addItem(Swatch(ColorFromStored(named.stored)), TextFromUtf8(named.utf8Name), named.stored);
        // The row is taken right after the item is added: a preset of 0x008000 matches the third
        // entry, when count() is 3, and gives index 2. A negative index means no match so far.
        if (presetColorIndex_ < 0 && preset.FontColor == named.stored) presetColorIndex_ = ColorBox->count() - 1;
    }
    if (presetColorIndex_ < 0) {
        // A colour outside the list (a system colour, one from the colour
        // chooser) stays on offer as it is.
        ColorBox->addItem(Swatch(ColorFromStored(preset.FontColor)), TextFromUtf8("現在の色"), preset.FontColor);
        presetColorIndex_ = ColorBox->count() - 1;
    }
    ColorBox->setCurrentIndex(presetColorIndex_);

    SampleText = new QLabel(TextFromUtf8("Aaあぁアァ亜宇"), this);
    SampleText->setObjectName(QStringLiteral("SampleText"));
    SampleText->setAlignment(Qt::AlignCenter);
    SampleText->setMinimumSize(220, 60);
    SampleText->setFrameStyle(QFrame::Box | QFrame::Sunken);

    auto* effects = new QGroupBox(TextFromUtf8("文字飾り"), this);
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(StrikeOutBox);
    effectsLayout->addWidget(UnderlineBox);
    auto* colorLabel = new QLabel(TextFromUtf8("色:"), effects);
    colorLabel->setBuddy(ColorBox);
    effectsLayout->addWidget(colorLabel);
    effectsLayout->addWidget(ColorBox);

    auto* grid = new QGridLayout;
    const auto addLabelled = [this, grid](int column, const char* utf8Caption, QComboBox* box) {
        auto* label = new QLabel(TextFromUtf8(utf8Caption), this);
        label->setBuddy(box);
        grid->addWidget(label, 0, column);
        grid->addWidget(box, 1, column);
    };
    addLabelled(0, "フォント名:", FaceBox);
    addLabelled(1, "スタイル:", StyleBox);
    addLabelled(2, "サイズ:", SizeBox);
    grid->addWidget(effects, 2, 0);
    grid->addWidget(SampleText, 2, 1, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Connected only now because ShowSample() reads all the boxes and uses SampleText and
    // okButton_; a signal sent while the boxes were being filled would reach it too early.
    for (QComboBox* box : {FaceBox, StyleBox, ColorBox})
        connect(box, &QComboBox::currentIndexChanged, this, &TSlotFontDialog::ShowSample);
    // The size is followed by its text, since typing a number need not change the current index.
    connect(SizeBox, &QComboBox::currentTextChanged, this, &TSlotFontDialog::ShowSample);
    for (QCheckBox* box : {StrikeOutBox, UnderlineBox})
        connect(box, &QCheckBox::toggled, this, &TSlotFontDialog::ShowSample);
    ShowSample();
}

// Returns nullopt when a newly chosen face has no CP932 form or a changed size is not a positive
// number. With a preset size of 9, the text "9" leaves the size alone, "12" stores 12 and an empty
// box gives nullopt.
std::optional<SlotFont> TSlotFontDialog::Choice() const {
    SlotFont choice = preset_;
    // Rows are compared, not names, so the preset's stored bytes are kept without a trip through
    // the shown text and back.
    if (FaceBox->currentIndex() != presetFaceIndex_) {
        auto face = Cp932FromText(FaceBox->currentText());
        if (!face) return std::nullopt;
        choice.FontName = *face;
    }
    const QString sizeText = SizeBox->currentText().trimmed();
    if (sizeText != presetSizeText_) {
        bool number = false;
        const int size = sizeText.toInt(&number);
        if (!number || size <= 0) return std::nullopt;
        choice.FontSize = size;
    }
    const int style = StyleBox->currentIndex();
    choice.Bold = style >= 2;
    choice.Italic = style % 2 == 1;
    choice.StrikeOut = StrikeOutBox->isChecked();
    choice.Underline = UnderlineBox->isChecked();
    if (ColorBox->currentIndex() != presetColorIndex_) choice.FontColor = ColorBox->currentData().toInt();
    return choice;
}

void TSlotFontDialog::ShowSample() {
    // Starting from the preset's font gives the sample a usable size while the size text is empty
    // or not a positive number; the remaining attributes are then overwritten from the boxes.
    QFont font = FontFromSlotFont(preset_);
    font.setFamily(FaceBox->currentText());
    bool number = false;
    const int size = SizeBox->currentText().trimmed().toInt(&number);
    if (number && size > 0) font.setPointSize(size);
    const int style = StyleBox->currentIndex();
    font.setBold(style >= 2);
    font.setItalic(style % 2 == 1);
    font.setStrikeOut(StrikeOutBox->isChecked());
    font.setUnderline(UnderlineBox->isChecked());
    SampleText->setFont(font);
    QPalette colours = SampleText->palette();
    colours.setColor(QPalette::WindowText, ColorFromStored(ColorBox->currentData().toInt()));
    SampleText->setPalette(colours);
    // Only what the settings can keep may be confirmed.
    okButton_->setEnabled(Choice().has_value());
}

}  // namespace zv
