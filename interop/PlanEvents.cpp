#include "interop/PlanEvents.h"

#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "interop/IcalHandles.h"
#include "interop/PlanText.h"
#include "platform/texts/Errors.h"
#include "platform/texts/NumberText.h"

namespace zv {
namespace {

constexpr const char* kProductId = "-//Zelvanto//Korvel//JA";

struct PlanFields {
    std::int64_t Day = 0;
    std::int64_t Lead = 0;
    std::string_view Text;
};

bool ReadDigits(std::string_view field, std::int64_t& value) {
    // Nine digits are more than any day up to the year 9999 or any lead.
    if (field.empty() || field.size() > 9) return false;
    value = 0;
    for (const char ch : field) {
        if (ch < '0' || ch > '9') return false;
        value = value * 10 + (ch - '0');
    }
    return true;
}

std::optional<PlanFields> ReadPlanFields(std::string_view line) {
    const std::size_t first = line.find(':');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = line.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::size_t third = line.find(':', second + 1);
    if (third == std::string_view::npos || third + 1 != line.size()) return std::nullopt;
    PlanFields fields;
    if (!ReadDigits(line.substr(0, first), fields.Day)) return std::nullopt;
    if (!ReadDigits(line.substr(first + 1, second - first - 1), fields.Lead)) return std::nullopt;
    fields.Text = line.substr(second + 1, third - second - 1);
    return fields;
}

// Two FNV-1a hashes of different offsets: 128 bits, stable across builds and
// machines, which std::hash is not.
std::string HashHex(std::string_view bytes) {
    std::uint64_t a = 0xcbf29ce484222325ULL, b = 0x84222325cbf29ce4ULL;
    for (const char ch : bytes) {
        a = (a ^ static_cast<unsigned char>(ch)) * 0x100000001b3ULL;
        b = (b ^ static_cast<unsigned char>(ch)) * 0x100000001b3ULL;
        b ^= b >> 29;
    }
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return text;
}

icaltimetype DateOf(const DateParts& parts) {
    icaltimetype date = icaltime_null_date();
    date.year = parts.Year;
    date.month = parts.Month;
    date.day = parts.Day;
    date.is_date = 1;
    return date;
}

// The calendar's own lines before and after its events.
struct CalendarFrame {
    std::string Head, Tail;
};

CalendarFrame MakeFrame() {
    IcalComponentPtr calendar(icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_prodid(kProductId),
                                                  icalproperty_new_version("2.0"),
                                                  icalproperty_new_calscale("GREGORIAN"), nullptr));
    const std::string whole = IcalText(calendar.get());
    const std::size_t end = whole.rfind("END:VCALENDAR");
    return {whole.substr(0, end), whole.substr(end)};
}

std::string EventOf(const PlanFields& plan, const std::string& summary, const std::string& uid) {
    const DateParts day = DecodeDate(static_cast<TDateTime>(plan.Day));
    const DateParts next = DecodeDate(static_cast<TDateTime>(plan.Day + 1));
    icaltimetype stamp = icaltime_null_time();
    stamp.year = day.Year;
    stamp.month = day.Month;
    stamp.day = day.Day;
    stamp.zone = icaltimezone_get_utc_timezone();
    IcalComponentPtr event(icalcomponent_vanew(ICAL_VEVENT_COMPONENT, icalproperty_new_uid(uid.c_str()),
                                               icalproperty_new_dtstamp(stamp), icalproperty_new_dtstart(DateOf(day)),
                                               icalproperty_new_dtend(DateOf(next)),
                                               icalproperty_new_summary(summary.c_str()), nullptr));
    if (plan.Lead > 0) {
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        trigger.duration.is_neg = 1;
        trigger.duration.days = static_cast<unsigned int>(plan.Lead);
        icalcomponent* alarm = icalcomponent_vanew(ICAL_VALARM_COMPONENT, icalproperty_new_action(ICAL_ACTION_DISPLAY),
                                                   icalproperty_new_description(summary.c_str()),
                                                   icalproperty_new_trigger(trigger), nullptr);
        icalcomponent_add_component(event.get(), alarm);
    }
    return IcalText(event.get());
}

// The last day an event can end on: the day after it must still be a date.
constexpr std::int64_t kLastDay = 2958464;  // 9999-12-30

}  // namespace

std::string PlanEventUid(const std::string& line, std::int64_t occurrence) {
    return HashHex(line) + "-" + IntToStr(occurrence) + "@korvel.zelvanto";
}

bool IsPlanEventLine(std::string_view line) {
    const std::optional<PlanFields> plan = ReadPlanFields(line);
    std::string summary;
    return plan && plan->Day <= kLastDay && SummaryOfPlanText(plan->Text, summary);
}

std::optional<std::string> PlanEventCalendar(const std::string& line, const std::string& uid) {
    const std::optional<PlanFields> plan = ReadPlanFields(line);
    std::string summary;
    if (!plan || plan->Day > kLastDay || !SummaryOfPlanText(plan->Text, summary)) return std::nullopt;
    const CalendarFrame frame = MakeFrame();
    return frame.Head + EventOf(*plan, summary, uid) + frame.Tail;
}

PlanExport ExportPlans(const std::vector<std::string>& lines, std::optional<TDateTime> from) {
    PlanExport result;
    const CalendarFrame frame = MakeFrame();
    result.Calendar = frame.Head;
    std::unordered_map<std::string_view, std::int64_t> seen;
    std::string summary;
    for (const std::string& line : lines) {
        const std::optional<PlanFields> plan = ReadPlanFields(line);
        if (!plan || plan->Day > kLastDay || !SummaryOfPlanText(plan->Text, summary)) {
            ++result.NotPlanLines;
            continue;
        }
        // Counted before the cut, so a plan keeps its UID whatever day the
        // export starts from.
        const std::int64_t occurrence = seen[line]++;
        if (from && static_cast<double>(plan->Day) < *from) {
            ++result.BeforeFrom;
            continue;
        }
        result.Calendar += EventOf(*plan, summary, PlanEventUid(line, occurrence));
        ++result.Events;
    }
    result.Calendar += frame.Tail;
    return result;
}

}  // namespace zv
