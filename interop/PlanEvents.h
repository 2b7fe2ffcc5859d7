#pragma once
// Plans as iCalendar events: each plan line "day:lead:text:" becomes one
// all-day event of that day, with a reminder lead days before it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texts/DateTime.h"

namespace zv {

struct PlanExport {
    std::string Calendar;           // the iCalendar file's bytes (UTF-8, CR LF)
    std::int64_t Events = 0;        // plans written as events
    std::int64_t NotPlanLines = 0;  // lines skipped: not in the plan line form
    std::int64_t BeforeFrom = 0;    // plans before the first day asked for
};

// The events of lines, in their order. A line counts as a plan only in the
// form Korvel writes: decimal day and lead fields, a text of code page 932
// characters without a colon, and the closing colon last; anything else is
// skipped and counted, never read as a guess. Plans before from (a day
// number), when given, are left out. The same lines always give the same
// bytes: each event's UID comes from its line's bytes and how many identical
// lines came before it, and its DTSTAMP from its day.
PlanExport ExportPlans(const std::vector<std::string>& lines, std::optional<TDateTime> from = std::nullopt);

// The UID of the occurrence-th (from 0) copy of line.
std::string PlanEventUid(const std::string& line, std::int64_t occurrence);

// Whether ExportPlans takes line as a plan.
bool IsPlanEventLine(std::string_view line);

// One plan as a calendar of its own event with that UID (a CalDAV server
// holds one event per resource), or nothing when line is no plan.
std::optional<std::string> PlanEventCalendar(const std::string& line, const std::string& uid);

}  // namespace zv
