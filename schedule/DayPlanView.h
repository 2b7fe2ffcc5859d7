#pragma once
// What the day plan editor needs of the schedule entry dialog: its entry
// controls, its day list, its caption, its message boxes and its closing.
// All texts are code page 932 bytes.

#include <string>

namespace zv {

class DayPlanView {
public:
    virtual ~DayPlanView() = default;

    // The entry controls as the user left them.
    virtual std::string PlanText() const = 0;  // the plan text edit
    virtual int ConsecutiveDays() const = 0;   // its up-down, 1 to 100
    virtual int LeadDays() const = 0;          // its up-down, 0 to 100; the edit beside it shows the same number
    virtual int SelectedIndex() const = 0;     // of the day list; -1 when nothing is selected

    virtual void SetPlanText(const std::string& text) = 0;
    virtual void SetConsecutiveDays(int days) = 0;
    virtual void SetLeadDays(int days) = 0;

    virtual void SetCaption(const std::string& caption) = 0;
    // The one-shot set-up timer; the set-up stops it before anything can fail.
    virtual void DisableSetupTimer() = 0;

    // The day list shows the editor's DayItems, which it reads itself (by
    // reference): these only tell it which entry the editor has just changed.
    virtual void DayItemAppended() = 0;
    virtual void DayItemChanged(int index) = 0;
    virtual void DayItemRemoved(int index) = 0;

    // A message box with an OK button.
    virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
    // A message box with OK and Cancel; true only for OK.
    virtual bool Confirm(const std::string& text, const std::string& title) = 0;

    // Closes the dialog; its close event then runs CloseDayPlans.
    virtual void CloseDialog() = 0;
};

}  // namespace zv
