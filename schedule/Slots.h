#pragma once
// The two schedule slots: the plans due on a target day, with a countdown for
// plans that show ahead of their day.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/texts/DateTime.h"
#include "platform/texts/StringList.h"

namespace zv {

// What a slot label shows.
struct SlotDisplay {
    std::string Caption;  // code page 932
    bool Bold = false;
};

// Empties both lists and fills them from plans, in plan order. Blank lines are
// passed over; a line whose fields do not convert throws, leaving the texts of
// the lines before it.
void CollectSlots(const StringList& plans, TDateTime target1, TDateTime target2, StringList& slot1, StringList& slot2);
// The same over the lines of a plan file's bytes (as SplitLines gives them),
// for a start-up that shows the slots before the lines are made.
void CollectSlotsOfText(std::string_view planFileBytes, TDateTime target1, TDateTime target2, StringList& slot1,
                        StringList& slot2);

// Shows the first text; bold exactly while there is more than one.
void ShowSlot(const StringList& texts, std::int32_t& index, SlotDisplay& label);
// Shows the next text; bold goes off when it wraps to the first.
void CycleSlot(const StringList& texts, std::int32_t& index, SlotDisplay& label);

// The hint of a slot with this day offset ("今日の予定", "明日の予定", ...), cp932.
std::string SlotCaption(std::int32_t offset);

}  // namespace zv
