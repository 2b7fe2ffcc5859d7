#include "forms/PictureControl.h"

#include <QMouseEvent>
#include <QPainter>

#include <memory>

#include "forms/ExactPointer.h"

namespace zv {

TPictureControl::TPictureControl(QWidget* parent) : QWidget(parent), pointer_(new TExactPointer(*this)) {
    // Moves are reported with no button down: the double click reads the
    // last pointer position.
    setMouseTracking(true);
    // The pop-up menu opens from the press handler, after the press has acted.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Nothing is drawn where there is no picture: the window shows through.
    setAutoFillBackground(false);
}

namespace {

void LetGo(void* keeper) { delete static_cast<std::shared_ptr<const std::uint32_t[]>*>(keeper); }

}  // namespace

QImage ImageOver(const Raster& picture) {
    if (picture.Empty()) return QImage();
    // Raster pixels are laid out as Format_RGB32, row after row. The image
    // is read-only: Qt never writes into the raster.
    auto* keeper = new std::shared_ptr<const std::uint32_t[]>(picture.Keeper());
    return QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                  static_cast<qsizetype>(picture.Width()) * 4, QImage::Format_RGB32, LetGo, keeper);
}

void TPictureControl::ShowPicture(const Raster& picture) {
    view_ = ImageOver(picture);
    update();
}

void TPictureControl::paintEvent(QPaintEvent* event) {
    if (view_.isNull()) return;
    const QRect area = event->rect() & view_.rect();
    if (area.isEmpty()) return;
    QPainter painter(this);
    // On a high-density screen every picture pixel becomes a whole square of
    // screen pixels (nearest neighbour): the day numbers stay as sharp as
    // the panel sheet draws them. The target is in device-independent
    // pixels, so the picture keeps the size the calendar's hit-testing uses.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(area), view_, QRectF(area));
}

void TPictureControl::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit MouseDown(event->button(), pointer_->PixelOf(*event), event->globalPosition().toPoint());
}

void TPictureControl::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit MouseMove(pointer_->PixelOf(*event));
}

void TPictureControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt replaces the second press of a double click by this event. The
    // calendar wants that press too, after the double click: the first press
    // selected the day the dialog edits, the second selects it once more.
    // Other buttons have no double click: their second press is a plain one.
    event->accept();
    if (event->button() == Qt::LeftButton) emit DblClick();
    emit MouseDown(event->button(), pointer_->PixelOf(*event), event->globalPosition().toPoint());
}

}  // namespace zv
