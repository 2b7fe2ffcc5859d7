#include "interop/OccurrenceEdits.h"

#include <algorithm>
#include <set>

#include "interop/EventPlans.h"
#include "interop/IcalHandles.h"
#include "interop/PlanText.h"
#include "interop/SyncRules.h"
#include "platform/texts/DateTime.h"

namespace zv {
namespace {

icalcomponent* MasterOf(icalcomponent* calendar) {
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event != nullptr;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) == nullptr) return event;
    }
    return nullptr;
}

// The occurrence of start's series on the day of a plan line: start's time
// and zone on that date.
icaltimetype OnDay(icaltimetype start, std::int64_t day) {
    const DateParts parts = DecodeDate(static_cast<TDateTime>(day));
    start.year = parts.Year;
    start.month = parts.Month;
    start.day = parts.Day;
    return start;
}

std::int64_t DayOf(icaltimetype time) { return static_cast<std::int64_t>(EncodeDate(time.year, time.month, time.day)); }

// The plan text of a line, as a summary.
std::string SummaryOfLine(const std::string& line) {
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first + 1);
    std::string text = line.substr(second + 1);
    if (!text.empty() && text.back() == ':') text.pop_back();
    std::string summary;
    if (!SummaryOfPlanText(text, summary)) summary = text;
    return summary;
}

// Whether lines, one per occurrence, are every line of whole, day for day.
bool HoldsOnly(const EventPlans& whole, const std::vector<std::string>& lines) {
    if (whole.Truncated > 0 || whole.Tasks > 0 || whole.Journals > 0 || whole.NoStart > 0 || whole.UnknownZone > 0)
        return false;
    std::multiset<std::int64_t> days;
    for (const std::string& line : lines) days.insert(PlanLineDay(line));
    for (const std::string& line : whole.Lines) {
        const auto day = days.find(PlanLineDay(line));
        if (day == days.end()) return false;
        days.erase(day);
    }
    return true;
}

}  // namespace

bool EventIsOnly(const std::string& body, const std::vector<std::string>& lines) {
    try {
        return HoldsOnly(ReadWholeEventPlans(body, "event"), lines);
    } catch (const IcsFileError&) {
        return false;
    }
}

EventReach ReachOf(const std::string& body, const std::vector<std::string>& shown, const PlanWindow& window) {
    EventPlans whole;
    try {
        whole = ReadWholeEventPlans(body, "event");
    } catch (const IcsFileError&) {
        // Never touched as a whole, and read again only when it changes.
        return EventReach{true, 0};
    }
    EventReach reach;
    reach.Partial = !HoldsOnly(whole, shown);
    const auto last = static_cast<std::int64_t>(window.Last());
    bool later = whole.Truncated > 0;
    for (const std::string& line : whole.Lines) later = later || PlanLineDay(line) > last;
    if (later) reach.CutAt = last;
    return reach;
}

std::optional<std::string> EditEventOccurrences(const std::string& body, const std::vector<std::string>& removed,
                                                const std::vector<std::pair<std::string, std::string>>& rewritten) {
    IcalComponentPtr calendar(icalparser_parse_string(body.c_str()));
    if (!calendar) return std::nullopt;
    icalcomponent* master = MasterOf(calendar.get());
    if (master == nullptr) return std::nullopt;
    const icaltimetype start = icalcomponent_get_dtstart(master);
    if (icaltime_is_null_time(start)) return std::nullopt;
    const bool repeats = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY) != nullptr ||
                         icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY) != nullptr;

    if (repeats) {
        for (const std::string& line : removed) {
            icalproperty* exdate = icalproperty_new_exdate(OnDay(start, PlanLineDay(line)));
            if (start.zone != nullptr && !icaltime_is_utc(start) && !start.is_date)
                icalproperty_add_parameter(
                    exdate, icalparameter_new_tzid(icaltimezone_get_tzid(const_cast<icaltimezone*>(start.zone))));
            icalcomponent_add_property(master, exdate);
        }
        for (const auto& [before, after] : rewritten) {
            const std::int64_t day = PlanLineDay(before);
            const icaltimetype at = OnDay(start, day);
            const int shift = static_cast<int>(day - DayOf(start));
            IcalComponentPtr clone(icalcomponent_new_clone(master));
            for (icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY}) {
                while (icalproperty* p = icalcomponent_get_first_property(clone.get(), kind)) {
                    icalcomponent_remove_property(clone.get(), p);
                    icalproperty_free(p);
                }
            }
            icalcomponent* override = clone.release();
            icalcomponent_add_property(override, icalproperty_new_recurrenceid(at));
            const icaltimetype end = icalcomponent_get_dtend(master);
            icalcomponent_set_dtstart(override, at);
            if (!icaltime_is_null_time(end) &&
                icalcomponent_get_first_property(master, ICAL_DTEND_PROPERTY) != nullptr) {
                icaldurationtype days = icaldurationtype_null_duration();
                days.days = static_cast<unsigned int>(std::abs(shift));
                days.is_neg = shift < 0;
                icalcomponent_set_dtend(override, icaltime_add(end, days));
            }
            icalcomponent_set_summary(override, SummaryOfLine(after).c_str());
            icalcomponent_add_component(calendar.get(), override);
        }
        return IcalText(calendar.get());
    }

    // A span of days: only its ends can go, and nothing can be rewritten
    // without it becoming another event.
    if (!rewritten.empty() || !start.is_date) return std::nullopt;
    icaltimetype end = icalcomponent_get_dtend(master);
    if (icaltime_is_null_time(end)) return std::nullopt;
    std::int64_t first = DayOf(start), last = DayOf(end) - 1;
    std::set<std::int64_t> gone;
    for (const std::string& line : removed) gone.insert(PlanLineDay(line));
    while (first <= last && gone.erase(first)) ++first;
    while (last >= first && gone.erase(last)) --last;
    if (!gone.empty() || first > last) return std::nullopt;
    icalcomponent_set_dtstart(master, OnDay(start, first));
    icalcomponent_set_dtend(master, OnDay(end, last + 1));
    return IcalText(calendar.get());
}

}  // namespace zv
