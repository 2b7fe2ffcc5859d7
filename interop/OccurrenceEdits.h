#pragma once
// A server event that gives several plan lines keeps its form when some of
// them are deleted or rewritten in Korvel: a repeating event gets an EXDATE
// for each deleted day and an overridden occurrence (RECURRENCE-ID) for each
// rewritten one; an event over several days is shortened from either end.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interop/EventPlans.h"

namespace zv {

// body: the event's calendar as the server holds it. removed: plan lines of
// it that were deleted; rewritten: (old line, new line) pairs of the same
// day. Nothing when the edit has no such form (a day taken out of the
// middle of a span, a rewritten day of a span): the caller then leaves the
// event as it is.
std::optional<std::string> EditEventOccurrences(const std::string& body, const std::vector<std::string>& removed,
                                                const std::vector<std::pair<std::string, std::string>>& rewritten);

// Whether lines, one per occurrence, are every occurrence body's event has
// on any day. Not when it holds more than Plan.txt ever had: a rule without
// end or reaching past the days taken, days before the first day kept, a
// component that gives no plan. Only then may the event go whole.
bool EventIsOnly(const std::string& body, const std::vector<std::string>& lines);

// How far body's event reaches beyond shown, the lines window gave of it.
struct EventReach {
    bool Partial = false;    // it holds more than shown (see SyncItem)
    std::int64_t CutAt = 0;  // window's last day when it repeats past it, else 0
};
EventReach ReachOf(const std::string& body, const std::vector<std::string>& shown, const PlanWindow& window);

}  // namespace zv
