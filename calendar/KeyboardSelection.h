#pragma once
// What the keyboard does to the selected day, and what a screen reader says
// about it: the rules the main window's keys follow, without the window.

#include <cstdint>
#include <string>

#include "calendar/SlotLabelState.h"
#include "platform/texts/DateTime.h"

namespace zv {

enum class SelectionStep {
    PreviousDay,    // ←
    NextDay,        // →
    PreviousWeek,   // ↑
    NextWeek,       // ↓
    PreviousMonth,  // Page Up
    NextMonth,      // Page Down
    Today,          // Home
};

// The day selected after step from selected: days and weeks run on across
// months and years; a month step clamps the day to the new month as the
// picture's corners do. A step that would leave years 1 to 9999 keeps the
// selection where it is.
TDateTime SteppedSelection(TDateTime selected, SelectionStep step, TDateTime today);

// The date as it is read out, with its weekday: "2027年1月1日（金）", code
// page 932.
std::string SpokenDate(TDateTime date);

// What a screen reader reads after the date: each slot's hint and its text,
// one slot a line, code page 932, as each slot label is read.
std::string SpokenSlots(const SlotLabelState& first, const SlotLabelState& second);

}  // namespace zv
