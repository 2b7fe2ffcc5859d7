/*
 * Holds an integer within a range and mirrors it as decimal text in an associated edit. Arrow
 * clicks and the Up and Down keys filtered from that edit both go through Step() to SetPosition(),
 * which clamps and then writes the text. The edit is never read back, so position_ alone holds the
 * value.
 */
#include "forms/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace zv {

TUpDown::TUpDown(QWidget* parent, const QString& name)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    const auto setUp = [](QToolButton* button, Qt::ArrowType arrow, const char* objectName) {
        button->setObjectName(QString::fromLatin1(objectName));
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    };
    setUp(up_, Qt::UpArrow, "UpButton");
    setUp(down_, Qt::DownArrow, "DownButton");
    connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void TUpDown::Associate(QLineEdit* edit) {
    // The filter comes off the old edit first, so its keys no longer step this control; a null
    // edit just detaches.
    if (edit_) edit_->removeEventFilter(this);
    edit_ = edit;
    if (edit_) edit_->installEventFilter(this);
    ShowPosition();
}

void TUpDown::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    // std::clamp needs ordered bounds: SetRange(5, 3) becomes 5 to 5, and a position of 0 then
    // moves to 5.
    maximum_ = std::max(minimum, maximum);
    SetPosition(position_);
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
    ShowPosition();
}

void TUpDown::SetCaption(const QString& caption) {
    setAccessibleName(caption);
    up_->setAccessibleName(caption + QString::fromUtf8("を増やす"));
    down_->setAccessibleName(caption + QString::fromUtf8("を減らす"));
}

void TUpDown::Step(int delta) { SetPosition(position_ + delta); }

void TUpDown::ShowPosition() {
    if (edit_) edit_->setText(QString::number(position_));
}

void TUpDown::resizeEvent(QResizeEvent*) {
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    // The lower arrow takes the odd pixel: a height of 17 splits into 8 and 9.
    down_->setGeometry(0, upper, width(), height() - upper);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // Returning true keeps the key from the edit itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zv
