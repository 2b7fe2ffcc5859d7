#pragma once
// iCalendar events as plans: each event becomes the plan lines Korvel would
// hold for it, by the rules of ReadEventPlans.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texts/DateTime.h"
#include "platform/texts/Errors.h"

namespace zv {

// A file that is no iCalendar file, or not a whole one: nothing of it is
// taken. "%s は iCalendar ファイルとして読めません（%s）"
class IcsFileError : public PlatformError {
public:
    enum class Reason { NotUtf8, NoCalendar, Unclosed, BadLine };
    IcsFileError(std::string_view name, Reason reason, std::string_view detail = {});
    Reason Why() const { return reason_; }

private:
    Reason reason_;
};

// The days plans are taken for: what the next save would not purge, up to
// two years ahead (a rule that repeats for ever has to stop somewhere).
struct PlanWindow {
    TDateTime Today = 0;
    std::int16_t KeepDays = 0;
    TDateTime First() const;
    TDateTime Last() const { return Today + 730; }
};

// What an event file gave, and what it held that gave no plans.
struct EventPlans {
    std::vector<std::string> Lines;  // plan lines, code page 932
    std::int64_t Events = 0;         // events that gave lines
    std::int64_t Cancelled = 0;      // STATUS:CANCELLED
    std::int64_t Tasks = 0;          // VTODO
    std::int64_t Journals = 0;       // VJOURNAL
    std::int64_t NoStart = 0;        // no DTSTART, or one that is no date
    std::int64_t UnknownZone = 0;    // a TZID neither the file nor the system knows
    std::int64_t Past = 0;           // every day before the first day kept
    std::int64_t Truncated = 0;      // repeated more often than is taken

    EventPlans& operator+=(const EventPlans& other);
    std::int64_t Skipped() const { return Cancelled + Tasks + Journals + NoStart + UnknownZone + Past; }
};

// The most plan lines one event gives (a rule repeating every minute would
// otherwise give a million); the rest is counted in Truncated.
inline constexpr std::int64_t kMaxLinesPerEvent = 5000;

// Reads an iCalendar file (UTF-8). name: how messages call it. Throws
// IcsFileError when it is not whole: bytes that are not UTF-8, no
// VCALENDAR, a component without its END, a line that is no property.
//
// An all-day event gives one line for each day from DTSTART to the day
// before DTEND, lead days on the first only; a timed one gives one line on
// the local date (TZ) of its start, the start time after its summary
// ("会議 9時05分"). A repeating event gives its occurrences within window,
// without its EXDATEs and with the occurrences that other components of the
// same UID override (RECURRENCE-ID) taken from those instead. Lead days
// come from the first alarm that fires before the start: the days from the
// alarm's local date to the start's, at most what the entry dialog allows.
EventPlans ReadEventPlans(std::string_view bytes, std::string_view name, const PlanWindow& window);

// The same, on every day there is: each event whole, as far as
// kMaxLinesPerEvent reaches (what a rule gives beyond is counted in
// Truncated). For telling whether Plan.txt ever had all of an event.
EventPlans ReadWholeEventPlans(std::string_view bytes, std::string_view name);

}  // namespace zv
