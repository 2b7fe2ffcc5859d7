/*
 * Sets Qt accessible names directly on widgets, except that an up-down takes its caption through
 * its own SetCaption.
 */
#include "forms/AccessibleNames.h"

#include <QLineEdit>

#include "forms/UpDown.h"

namespace zv {

void NameSpinControl(QLineEdit* edit, TUpDown* upDown, const QString& caption) {
    edit->setAccessibleName(caption);
    upDown->SetCaption(caption);
}

void NameFromUtf8(QWidget* control, const char* utf8Caption) {
    control->setAccessibleName(QString::fromUtf8(utf8Caption));
}

}  // namespace zv
