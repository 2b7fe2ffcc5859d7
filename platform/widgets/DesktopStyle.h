#pragma once
// The look both programs give Qt's style: the platform's own style with a few
// habits of desktop programs that Qt's Fusion style lacks.

#include <QProxyStyle>

namespace zv {

class DesktopStyle : public QProxyStyle {
public:
    // Message boxes carry plain text buttons, as on the desktop the programs
    // come from; some Linux styles would add pictures to OK and Cancel.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    // A checkable menu item shows a check mark when checked and nothing
    // when not (Fusion draws an empty box beside it).
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    // A scroll bar with the keyboard focus shows a focus frame, as the
    // other controls do (Fusion shows none, so arrow keys move an unseen bar).
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

}  // namespace zv
