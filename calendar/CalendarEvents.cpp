#include "calendar/CalendarState.h"

#include <algorithm>
#include <thread>

#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"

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
    if (std::optional<StringList> committed = controls_.RunEntryDialog()) PlanList = std::move(*committed);
    AfterEntryDialog();
}

namespace {

// How long the entry dialog's close waits for a Plan.txt another program is
// writing, and after how long of constant change the user is told.
constexpr std::chrono::milliseconds kCloseWaitsForStill{1500};
constexpr std::chrono::seconds kTellBusyAfter{4};

constexpr const char* kConflictCopyTaken =
    "同期ツールが残した Plan.txt の競合コピーの予定を取り込み、コピーは conflicts フォルダに移しました:\n";
constexpr const char* kConflictCopyTakenNotMoved =
    "同期ツールが残した Plan.txt の競合コピーの予定を取り込みました "
    "(コピーは移せなかったので、そのまま残してあります):\n";

constexpr const char* kPlanFileBusy =
    "Plan.txt は他のプログラムが書き込みを続けているため、まだ保存していません。"
    "入力した予定は残してあり、書き込みが止まってから保存します。";

}  // namespace

void TCalendarState::AfterEntryDialog() {
    // A Plan.txt that exists but could not be read at start is the user's
    // and is never written over.
    if (!PlanRecord.Known()) return;
    AbandonPlanRead();
    if (!planSavePending_) planSavePending_ = std::chrono::steady_clock::now();
    // Lines another program wrote while the dialog was open stay, and so do
    // the dialog's own changes: the two are merged, never written over.
    if (!SavePlanWhenStill(kCloseWaitsForStill, true)) ShowDate(SelectedDate);
}

bool TCalendarState::SavePlanWhenStill(std::chrono::milliseconds waitFor, bool userAsked) {
    const auto giveUp = std::chrono::steady_clock::now() + waitFor;
    while (!PlanRecord.HeldStill()) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            // Never over a file still being written: it would be read half-way
            // and what its writer adds next would go.
            if (!toldPlanFileBusy_ && std::chrono::steady_clock::now() - *planSavePending_ >= kTellBusyAfter) {
                toldPlanFileBusy_ = true;
                controls_.ShowPlanFileNotice(kPlanFileBusy);
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A read refused again for an unchanged file was shown already.
    const bool saved = PlanRecord.Save(
        PlanList, KeepDays, [this](const std::string& copy) { controls_.ShowDamagedFileKept(copy); }, userAsked);
    if (!saved) return false;
    planSavePending_.reset();
    toldPlanFileBusy_ = false;
    ShowDate(SelectedDate);
    return true;
}

void TCalendarState::WatchPlanFile() {
    if (!loaded_) return;
    if (planRead_.valid()) {
        if (planRead_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        PlanRead read = planRead_.get();
        struct Freeing {
            TCalendarState& state;
            PlanRead& read;
            ~Freeing() { state.FreeLater(std::move(read)); }
        } freeing{*this, read};
        if (PlanRecord.FinishRead(std::move(read), PlanList, false)) ShowDate(SelectedDate);
        return;
    }
    if (planSavePending_) {
        SavePlanWhenStill(std::chrono::milliseconds(0), false);
        return;
    }
    if (TakeInConflictCopies()) {
        if (!SavePlanWhenStill(std::chrono::milliseconds(0), false)) ShowDate(SelectedDate);
        return;
    }
    if (!PlanRecord.ChangedAndSettled()) return;
    planRead_ = std::async(std::launch::async, [read = PlanRecord.BeginRead(PlanList)]() mutable {
        read.Run();
        return std::move(read);
    });
}

bool TCalendarState::TakeInConflictCopies() {
    // A tool that keeps the losing version moves Plan.txt aside and then
    // puts the winner in its place: the copy is merged with what the folder
    // holds once that is read, never with the plans as they were before.
    if (!PlanRecord.Known() || !PlanRecord.AsLastSeen()) return false;
    bool taken = false;
    for (const std::string& path : PlanConflictCopies(BaseDir)) {
        if (std::find(conflictCopiesKept_.begin(), conflictCopiesKept_.end(), path) != conflictCopiesKept_.end())
            continue;
        std::vector<std::string> copy;
        try {
            copy = ReadLineFile(path);
        } catch (const FileOpenError&) {
            continue;  // looked at again at the next step
        }
        const std::string name = path.substr(path.rfind('/') + 1);
        std::string told;
        try {
            MoveIntoConflicts(BaseDir, path);
            told = std::string(kConflictCopyTaken) + name;
        } catch (const FileCreateError&) {
            conflictCopiesKept_.push_back(path);
            told = std::string(kConflictCopyTakenNotMoved) + name;
        }
        // With the version both sides started from, what the other side
        // removed goes too; without it only its additions can be told apart
        // from nothing, so every line of the copy Plan.txt lacks is added.
        const auto base = PlanRecord.ConflictBase(copy);
        PlanList.Items() =
            base ? MergePlanLines(PlanList.Items(), *base, copy) : AddMissingLines(PlanList.Items(), copy);
        if (!planSavePending_) planSavePending_ = std::chrono::steady_clock::now();
        controls_.ShowPlanFileNotice(told);
        taken = true;
    }
    return taken;
}

void TCalendarState::WaitForPlanRead() const {
    if (planRead_.valid()) planRead_.wait();
}

void TCalendarState::AbandonPlanRead() {
    if (!planRead_.valid()) return;
    PlanRead read = planRead_.get();
    PlanRecord.AbandonRead(std::move(read));
    FreeLater(std::move(read));
}

void TCalendarState::FreeLater(PlanRead&& read) {
    if (read.disk.empty() && read.base.empty() && !read.merged && !read.mine) return;
    if (planFreeing_.valid()) planFreeing_.wait();
    planFreeing_ = std::async(std::launch::async, [gone = std::move(read)] {});
}

void TCalendarState::N1Click() {
    if (const std::optional<ChosenSettings> chosen = controls_.RunSettingsDialog()) AdoptSettings(*chosen);
    AfterSettingsDialog();
}

void TCalendarState::AfterSettingsDialog() {
    SaveOptions();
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
