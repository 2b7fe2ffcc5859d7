#include "converter/window/BrimselIcon.h"

#include "platform/widgets/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brimsel {

QImage BrimselIconImage(int size) {
    QImage icon = zv::ProgramIconImage(size);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing, icon.width() >= 24);
    // A round badge over the lower right of the page, with a right arrow; the
    // design grid is 16 x 16, as the page's.
    const qreal unit = icon.width() / 16.0;
    const QRectF badge(7.5 * unit, 7.5 * unit, 8.5 * unit, 8.5 * unit);
    // At 16 pixels 0.6 * unit is only 0.6, so the ring takes the 1.0 minimum; at 32 it is 1.2.
    painter.setPen(QPen(Qt::white, std::max<qreal>(1.0, 0.6 * unit)));
    painter.setBrush(QColor(0x2A, 0x8A, 0x4A));
    // The pen straddles the outline: insetting by half its 0.6 units keeps the ring inside the
    // badge's square.
    painter.drawEllipse(badge.adjusted(0.3 * unit, 0.3 * unit, -0.3 * unit, -0.3 * unit));

    const QPointF c = badge.center();
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(-2.6 * unit, -0.8 * unit));
    arrow.lineTo(c + QPointF(0.2 * unit, -0.8 * unit));
    arrow.lineTo(c + QPointF(0.2 * unit, -2.3 * unit));
    arrow.lineTo(c + QPointF(2.8 * unit, 0.0));
    arrow.lineTo(c + QPointF(0.2 * unit, 2.3 * unit));
    arrow.lineTo(c + QPointF(0.2 * unit, 0.8 * unit));
    arrow.lineTo(c + QPointF(-2.6 * unit, 0.8 * unit));
    arrow.closeSubpath();
    // The ring's pen would otherwise outline the arrow too and thicken it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    return icon;
}

QIcon BrimselIcon() { return zv::IconInFrameSizes(BrimselIconImage); }

}  // namespace brimsel
