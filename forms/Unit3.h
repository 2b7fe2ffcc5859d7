#pragma once
// Korvel's settings dialog.

#include <QDialog>
#include <QSize>

#include "calendar/CalendarState.h"

namespace zv {

class TFormOption : public QDialog {
    Q_OBJECT
public:
    // imageFrontSize: the main picture's size, which bounds the calendar position.
    TFormOption(TCalendarState& main, QSize imageFrontSize, QWidget* owner);
    ~TFormOption() override;

private:
    TCalendarState& main_;
    QSize imageFrontSize_;
};

// The dialog while it is open; null otherwise.
extern TFormOption* FormOption;

}  // namespace zv
