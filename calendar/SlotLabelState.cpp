#include "calendar/SlotLabelState.h"

namespace zv {

SlotFont SlotLabelState::Font() const { return {FontName, FontSize, FontColor, Bold, Italic, Underline, StrikeOut}; }

void SlotLabelState::SetFont(const SlotFont& font) {
    FontName = font.FontName;
    FontSize = font.FontSize;
    FontColor = font.FontColor;
    Bold = font.Bold;
    Italic = font.Italic;
    Underline = font.Underline;
    StrikeOut = font.StrikeOut;
}

SlotLabelState DesignSlotLabel(int slot) {
    SlotLabelState label;
    static_cast<LabelOptions&>(label) = DefaultLabelOptions(slot);
    // Until the settings are read the labels draw in the window's own
    // colours, not the settings' white on black.
    label.FontColor = kColorWindowText;
    label.Color = kColorBtnFace;
    label.Caption = slot == 1 ? "Label1" : "Label2";
    return label;
}

}  // namespace zv
