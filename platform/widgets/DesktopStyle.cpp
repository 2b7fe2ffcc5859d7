#include "platform/widgets/DesktopStyle.h"

#include <QStyleOption>

namespace zv {

int DesktopStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void DesktopStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element == CE_MenuItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            if (item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
                // Drawn as a plain item; the menu keeps the room for marks, so
                // the texts stay aligned.
                QStyleOptionMenuItem plain(*item);
                plain.checkType = QStyleOptionMenuItem::NotCheckable;
                QProxyStyle::drawControl(element, &plain, painter, widget);
                return;
            }
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void DesktopStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ScrollBar || !option->state.testFlag(State_HasFocus)) return;
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(*option);
    focus.rect = option->rect.adjusted(1, 1, -1, -1);
    focus.backgroundColor = option->palette.color(QPalette::Window);
    // Fusion draws focus frames only after the keyboard moved the focus;
    // a bar clicked into focus answers the arrow keys just the same.
    focus.state |= State_KeyboardFocusChange;
    drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
}

}  // namespace zv
