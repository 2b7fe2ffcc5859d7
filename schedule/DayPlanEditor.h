#pragma once
// The model behind the schedule entry dialog: it edits the plans of one day on
// a copy of the plan list and hands the merged, sorted result back on commit.
// The dialog binds each control event to one operation; operations may throw
// the platform's errors (a plan line that does not convert, a list index out
// of range), which the dialog's event guard shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texts/DateTime.h"
#include "platform/texts/StringList.h"
#include "schedule/DayPlanView.h"

namespace zv {

// The main window's state that the editor reads at set-up: the selected day
// and the plan list, as references to the window's own members.
struct DayPlanHost {
    const TDateTime& SelectedDate;
    const std::uint16_t& SelectedYear;
    const std::uint16_t& SelectedMonth;
    const std::uint16_t& SelectedDay;
    const StringList& PlanList;
};

class DayPlanEditor {
public:
    DayPlanEditor(DayPlanView& view, DayPlanHost host);

    // Readable by the dialog and by tests; changed only by the operations.
    TDateTime InputDate = 0.0;  // the day being edited; 0 until the set-up has run
    std::uint16_t InputYear = 0, InputMonth = 0, InputDay = 0;
    std::optional<StringList> OtherPlans;  // exist from the set-up until the close
    std::optional<StringList> DayPlans;
    std::vector<std::string> DayItems;  // the day list's texts, entry i for DayPlans line i
    // The whole plan list as the commit handed it back; nothing before.
    std::optional<StringList> Committed;

    // Commands that arrive before the set-up has run (the dialog is already up
    // while its set-up timer is pending) find no lists: add and commit then do
    // nothing, so nothing is lost and the dialog stays open; select, rewrite
    // and delete find nothing selected in the empty day list. After the close
    // every command does nothing.

    // The set-up timer's one run: copies the plan list, splits off the
    // selected day's lines and sets the date caption. Runs only once.
    void OpenDayPlans();
    // Moves the lines of day from OtherPlans to DayPlans and the day list, in
    // their order. Blank lines are no plans and stay in OtherPlans; a line
    // that does not convert stops the walk with the conversion error, leaving
    // it and the lines after it in OtherPlans.
    void SplitDayPlans(TDateTime day);
    void SelectDayPlan();
    void AddDayPlan();
    void RewriteDayPlan();
    void DeleteDayPlan();
    // Merges, sorts, hands the list back (Committed) and closes the dialog.
    void CommitDayPlans();
    // Closes the dialog without handing anything back.
    void Cancel();
    // The dialog's close event: releases the lists.
    void CloseDayPlans();

    // How many bytes of text equal ch. Exact for ":" in code page 932 text,
    // whose double-byte characters never hold a colon byte.
    static std::int32_t CountChar(std::string_view text, char ch);

    bool IsOpen() const { return DayPlans.has_value(); }

private:
    enum class Stage { Created, Editing, Closed };

    // The day list's selection; -1, once the user is told under title that
    // nothing is selected, when there is none (or no list yet).
    int SelectedOrTold(const std::string& title);
    const std::string& DayItemAt(int index) const;
    std::string DisplayText(const std::string& text, int leadDays) const;
    std::int64_t InputDayNumber(int offset) const;

    DayPlanView& view_;
    DayPlanHost host_;
    Stage stage_ = Stage::Created;
};

}  // namespace zv
