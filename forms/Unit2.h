#pragma once
// Korvel's entry dialog: the plans of the selected day and its neighbours.

#include <QDialog>

#include "calendar/CalendarState.h"

namespace zv {

class TFormInput : public QDialog {
    Q_OBJECT
public:
    TFormInput(TCalendarState& main, QWidget* owner);
    ~TFormInput() override;

private:
    TCalendarState& main_;
};

// The dialog while it is open; null otherwise.
extern TFormInput* FormInput;

}  // namespace zv
