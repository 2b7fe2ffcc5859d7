#include "calendar/SlotLabelState.h"

#include "platform/texts/CodePage932.h"

namespace zv {

SlotLabelState DesignSlotLabel(int slot) {
    SlotLabelState label;
    label.Left = 10;
    label.Top = slot == 1 ? 215 : 265;
    label.Width = 220;
    label.Height = 40;
    label.FontName = Sjis("ＭＳ Ｐゴシック");
    label.FontSize = 9;
    label.FontColor = kColorWindowText;
    label.Transparent = true;
    label.Color = kColorBtnFace;
    label.Caption = slot == 1 ? "Label1" : "Label2";
    return label;
}

}  // namespace zv
