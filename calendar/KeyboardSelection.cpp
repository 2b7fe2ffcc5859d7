#include "calendar/KeyboardSelection.h"

#include <array>

#include "calendar/MonthGrid.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"

namespace zv {
namespace {

std::int32_t DaysOf(SelectionStep step) {
    switch (step) {
        case SelectionStep::PreviousDay: return -1;
        case SelectionStep::NextDay: return 1;
        case SelectionStep::PreviousWeek: return -7;
        case SelectionStep::NextWeek: return 7;
        default: return 0;
    }
}

bool InRange(TDateTime date) {
    // Day 1 of year 1 and day 31 December 9999 as day numbers.
    static const TDateTime first = EncodeDate(1, 1, 1);
    static const TDateTime last = EncodeDate(9999, 12, 31);
    return date >= first && date <= last;
}

std::string SlotLine(const SlotLabelState& slot) {
    // As the slot label itself is read: its hint, then its text.
    if (slot.Hint.empty() || slot.Caption.empty()) return slot.Hint + slot.Caption;
    return slot.Hint + " " + slot.Caption;
}

}  // namespace

TDateTime SteppedSelection(TDateTime selected, SelectionStep step, TDateTime today) {
    switch (step) {
        case SelectionStep::Today: return today;
        case SelectionStep::PreviousMonth:
        case SelectionStep::NextMonth: try { return MonthStepped(selected, step == SelectionStep::NextMonth ? 1 : -1);
            } catch (const ConversionError&) {
                return selected;
            }
        default: {
            const TDateTime moved = selected + DaysOf(step);
            return InRange(moved) ? moved : selected;
        }
    }
}

std::string SpokenDate(TDateTime date) {
    static const std::array<std::string, 7> weekdays = {Sjis("日"), Sjis("月"), Sjis("火"), Sjis("水"),
                                                        Sjis("木"), Sjis("金"), Sjis("土")};
    return DateCaption(DecodeDate(date)) + Sjis("（") + weekdays[static_cast<std::size_t>(DayOfWeek(date) - 1)] +
           Sjis("）");
}

std::string SpokenSlots(const SlotLabelState& first, const SlotLabelState& second) {
    return SlotLine(first) + "\n" + SlotLine(second);
}

}  // namespace zv
