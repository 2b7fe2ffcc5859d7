#include "forms/PictureControl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>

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
    // The keys of the main window act on the selected day.
    setFocusPolicy(Qt::StrongFocus);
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
    MarkOpaque();
    update();
}

void TPictureControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    MarkOpaque();
}

void TPictureControl::MarkOpaque() {
    setAttribute(Qt::WA_OpaquePaintEvent, !view_.isNull() && view_.rect().contains(rect()));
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
    if (!hasFocus() || !keyboardUsed_ || focusMark_.isEmpty()) return;
    // A dashed black and white outline shows on any wallpaper and covers
    // only the cell's edge pixels, so the day's glyph stays readable.
    painter.setClipRect(area);
    const QRect edge = focusMark_.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(edge);
    QPen dashes(Qt::black, 0, Qt::CustomDashLine);
    dashes.setDashPattern({2, 2});
    painter.setPen(dashes);
    painter.drawRect(edge);
}

void TPictureControl::SetFocusMark(const QRect& cell) {
    if (cell == focusMark_) return;
    update(focusMark_);
    focusMark_ = cell;
    update(focusMark_);
}

void TPictureControl::keyPressEvent(QKeyEvent* event) {
    if (!keyboardUsed_) {
        keyboardUsed_ = true;
        update(focusMark_);
    }
    // The window decides what the key does.
    event->ignore();
}

void TPictureControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) keyboardUsed_ = true;
    update(focusMark_);
}

void TPictureControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update(focusMark_);
}

void TPictureControl::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (keyboardUsed_) {
        keyboardUsed_ = false;
        update(focusMark_);
    }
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
