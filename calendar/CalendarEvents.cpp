#include "calendar/CalendarState.h"

#include "calendar/MonthGrid.h"
#include "schedule/PlanFile.h"
#include "schedule/Slots.h"

namespace zv {

void TCalendarState::ImageFrontMouseDown(std::int32_t x, std::int32_t y) {
    // The corners are measured from the picture's own corners and win over
    // the grid; the right one starts one pixel further right.
    if (x < CellWidth && y < CellHeight) {
        StepMonth(-1);
    } else if (std::int64_t{x} > std::int64_t{WallBitmap.Width()} - CellWidth && y < CellHeight) {
        StepMonth(+1);
    } else {
        const std::int16_t day = DayAt(x, y);
        if (day == 0) return;
        SelectedDay = static_cast<std::uint16_t>(day);
        SelectedDate = EncodeDate(SelectedYear, SelectedMonth, day);
        ShowDate(SelectedDate);
    }
}

void TCalendarState::ImageFrontMouseMove(std::int32_t x, std::int32_t y) {
    MouseX = x;
    MouseY = y;
    ShowHolidayHint();
}

bool TCalendarState::DblClickOpensEntryDialog() const {
    // The first press of the double click has already selected the day, so
    // the cell only decides whether the dialog opens.
    return DayAt(MouseX, MouseY) != 0;
}

void TCalendarState::ImageFrontDblClick() {
    if (!DblClickOpensEntryDialog()) return;
    controls_.RunEntryDialog();
    AfterEntryDialog();
}

void TCalendarState::AfterEntryDialog() {
    // A Plan.txt that exists but could not be read at start is the user's
    // and is never written over.
    if (!PlanRecord.Known()) return;
    // Lines another program wrote while the dialog was open stay, and so do
    // the dialog's own changes: the two are merged, never written over.
    PlanRecord.TakeInChangesOnDisk(PlanList);
    if (const auto copy = PlanRecord.KeepDamagedCopy()) controls_.ShowDamagedFileKept(*copy);
    PlanList.Sort();
    SavePlan(PlanList, KeepDays, BaseDir);
    PlanRecord.Saved(PlanList.Items());
    ShowDate(SelectedDate);
}

void TCalendarState::WatchPlanFile() {
    if (!loaded_ || !PlanRecord.ChangedAndSettled()) return;
    if (PlanRecord.TakeInChangesOnDisk(PlanList)) ShowDate(SelectedDate);
}

void TCalendarState::N1Click() {
    controls_.RunSettingsDialog();
    AfterSettingsDialog();
}

void TCalendarState::AfterSettingsDialog() {
    SaveOptions();
    Label1State.Hint = SlotCaption(SlotOffset1);
    Label2State.Hint = SlotCaption(SlotOffset2);
    ApplySlotLabels();
    ShowDate(SelectedDate);
}

void TCalendarState::About1Click() {
    if (InfoCreated == 0) {
        controls_.CreateAboutWindow();
        InfoCreated = 1;
    }
    controls_.ShowAboutWindow();
}

void TCalendarState::Label1Click() { ShowNextSlotText(1); }
void TCalendarState::Label2Click() { ShowNextSlotText(2); }

void TCalendarState::MoveSelection(SelectionStep step) {
    SelectedDate = SteppedSelection(SelectedDate, step, Today());
    ShowDate(SelectedDate);
}

void TCalendarState::EntryDialogForSelectedDay() {
    controls_.RunEntryDialog();
    AfterEntryDialog();
}

WideRect TCalendarState::SelectedCell() const { return CalendarCell(FirstWeekday(SelectedDate) + SelectedDay - 1); }

void TCalendarState::ShowFirstSlotText(int slot) {
    SlotLabelState& label = slot == 1 ? Label1State : Label2State;
    SlotDisplay display{label.Caption, label.Bold};
    ShowSlot(slot == 1 ? SlotList1 : SlotList2, slot == 1 ? SlotIndex1 : SlotIndex2, display);
    label.Caption = display.Caption;
    label.Bold = display.Bold;
    controls_.SetSlotText(slot, label.Caption, label.Bold);
}

void TCalendarState::ShowNextSlotText(int slot) {
    const StringList& texts = slot == 1 ? SlotList1 : SlotList2;
    if (texts.Count() == 0) return;  // nothing to step through, nothing changes
    SlotLabelState& label = slot == 1 ? Label1State : Label2State;
    SlotDisplay display{label.Caption, label.Bold};
    CycleSlot(texts, slot == 1 ? SlotIndex1 : SlotIndex2, display);
    label.Caption = display.Caption;
    label.Bold = display.Bold;
    controls_.SetSlotText(slot, label.Caption, label.Bold);
}

}  // namespace zv
