#pragma once
// The font chooser of the settings dialog, laid out as the desktop's own:
// face, style (regular, italic, bold, bold italic), size in points, the
// effects strike-out and underline, the text colour from the sixteen
// standard colours, and a sample. Styles are offered for every face (the
// installed Japanese faces come in one weight; bold and italic are drawn
// from it), which Qt's font dialog would not do.

#include <QDialog>

#include <optional>

#include "forms/SettingsDialogChoosers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace zv {

class TSlotFontDialog : public QDialog {
    Q_OBJECT
public:
    TSlotFontDialog(const SlotFont& preset, QWidget* parent);

    QComboBox* FaceBox;
    QComboBox* StyleBox;  // 標準, 斜体, 太字, 太字 斜体
    QComboBox* SizeBox;   // editable: any size in points
    QCheckBox* StrikeOutBox;
    QCheckBox* UnderlineBox;
    QComboBox* ColorBox;
    QLabel* SampleText;

    // What the dialog holds now. What the user left as preset comes back as
    // the preset's own stored value (face name bytes, size, system colour).
    // nullopt for a face whose name code page 932 cannot hold (the settings
    // file could not keep it) or a size that is no positive number; OK is
    // disabled while that is so.
    std::optional<SlotFont> Choice() const;

private:
    void ShowSample();

    SlotFont preset_;
    QPushButton* okButton_ = nullptr;
    int presetFaceIndex_ = -1;
    int presetColorIndex_ = -1;
    QString presetSizeText_;
};

}  // namespace zv
