/*
 * Builds child controls from a parent, an object name and a UTF-8 caption, which is decoded to a
 * QString here. Bounds are pixels in the parent's coordinates, with no layout involved; a panel
 * gets none, so its caller sizes it. The Qt parent owns the labels, edits, buttons and panels, so
 * callers hold plain pointers to them.
 */
#include "forms/DesignControls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "forms/UpDown.h"
#include "platform/widgets/WidgetText.h"

namespace zv {

QLabel* MakeLabel(QWidget* parent, QAnyStringView name, const char* utf8Caption, QRect bounds,
                  Qt::Alignment alignment) {
    auto* label = Placed(new QLabel(TextFromUtf8(utf8Caption), parent), name, bounds);
    label->setAlignment(alignment);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, QAnyStringView name, QRect bounds) {
    return Placed(new QLineEdit(parent), name, bounds);
}

QPushButton* MakeButton(QWidget* parent, QAnyStringView name, const char* utf8Caption, QRect bounds) {
    auto* button = Placed(new QPushButton(TextFromUtf8(utf8Caption), parent), name, bounds);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter would then
    // press it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

TUpDown* MakeUpDown(QWidget* parent, QAnyStringView name, QLineEdit* edit, int minimum, int maximum, int position) {
    auto* upDown = new TUpDown(parent, name.toString());
    // An edit at x 243, 33 wide, puts the up-down at x 276.
    upDown->setGeometry(edit->x() + edit->width(), edit->y(), 15, edit->height());
    upDown->SetRange(minimum, maximum);
    upDown->SetPosition(position);
    upDown->Associate(edit);
    edit->setReadOnly(true);
    return upDown;
}

QFrame* MakePanel(QWidget* parent, QAnyStringView name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

QAction* AddMenuItem(QMenu* menu, QAnyStringView name, const char* utf8Caption) {
    QAction* item = menu->addAction(TextFromUtf8(utf8Caption));
    item->setObjectName(name);
    return item;
}

}  // namespace zv
