#pragma once
// Names for screen readers where a control shows no caption of its own: an
// edit, an up-down or a scroll bar is read out with the caption of the label
// beside it, as a sighted user reads the two together.

#include <QString>

class QLineEdit;
class QWidget;

namespace zv {

class TUpDown;

// A spin control: the read-only edit and its up-down, both named caption.
void NameSpinControl(QLineEdit* edit, TUpDown* upDown, const QString& caption);

// UTF-8 source text as a name.
void NameFromUtf8(QWidget* control, const char* utf8Caption);

}  // namespace zv
