#include "platform/widgets/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zv {
namespace {

const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kEdge(0x40, 0x48, 0x58);
const QColor kHeader(0xD0, 0x30, 0x38);
const QColor kRing(0x50, 0x58, 0x68);
const QColor kGrid(0xA8, 0xB0, 0xC0);
const QColor kSelected(0x28, 0x60, 0xC8);

}  // namespace

QImage ProgramIconImage(int size) {
    size = std::max(size, 8);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, size >= 24);
    const qreal unit = size / 16.0;  // the design grid is 16 x 16

    // The page, with a header band for the month and two binder rings.
    const QRectF page(0.5 * unit, 1.5 * unit, 15.0 * unit, 14.0 * unit);
    painter.setPen(QPen(kEdge, std::max<qreal>(1.0, unit * 0.75)));
    painter.setBrush(kPaper);
    painter.drawRect(page);
    const QRectF header(page.left(), page.top(), page.width(), 4.0 * unit);
    painter.fillRect(header.adjusted(unit * 0.4, unit * 0.4, -unit * 0.4, 0), kHeader);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kRing);
    for (qreal x : {4.0, 11.0}) painter.drawRect(QRectF((x - 0.75) * unit, 0.0, 1.5 * unit, 3.5 * unit));

    // Three rows of four days; one of them picked out, as the calendar does.
    const qreal cell = 3.0 * unit;
    const qreal left = page.left() + 1.5 * unit;
    const qreal top = header.bottom() + 1.0 * unit;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QRectF day(left + column * cell, top + row * cell, cell * 0.6, cell * 0.6);
            painter.fillRect(day, row == 1 && column == 2 ? kSelected : kGrid);
        }
    }
    return image;
}

QIcon IconInFrameSizes(QImage (*draw)(int size)) {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) icon.addPixmap(QPixmap::fromImage(draw(size)));
    return icon;
}

QIcon ProgramIcon() { return IconInFrameSizes(ProgramIconImage); }

}  // namespace zv
