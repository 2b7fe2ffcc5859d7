#pragma once
// The controls Korvel's windows are built from, each made at its design
// bounds with its design name, which tests and tools find it by.

#include <QAnyStringView>
#include <QRect>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace zv {

class TUpDown;

template <class Control>
Control* Placed(Control* control, QAnyStringView name, QRect bounds) {
    control->setObjectName(name);
    control->setGeometry(bounds);
    return control;
}

// A caption; one that no code looks up again goes without a name ({}).
QLabel* MakeLabel(QWidget* parent, QAnyStringView name, const char* utf8Caption, QRect bounds,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
QLineEdit* MakeEdit(QWidget* parent, QAnyStringView name, QRect bounds);
// Neither Enter nor Escape presses a button of these windows by itself: none
// is a default button.
QPushButton* MakeButton(QWidget* parent, QAnyStringView name, const char* utf8Caption, QRect bounds);
// The up-down right beside edit, 15 pixels wide and as high as the edit. The
// edit only shows its position, so it is made read-only.
TUpDown* MakeUpDown(QWidget* parent, QAnyStringView name, QLineEdit* edit, int minimum, int maximum, int position);
// A raised panel with a one-pixel bevel.
QFrame* MakePanel(QWidget* parent, QAnyStringView name);
QAction* AddMenuItem(QMenu* menu, QAnyStringView name, const char* utf8Caption);

}  // namespace zv
