#include "interop/EventPlans.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "interop/IcalHandles.h"
#include "interop/PlanText.h"
#include "interop/Utf8Text.h"
#include "interop/WindowsZones.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/NumberText.h"

namespace zv {
namespace {

// The up-down of the entry dialog's lead days holds 0 to 100.
constexpr std::int64_t kMaxLeadDays = 100;
// Steps of one repeating rule before it is given up: enough for a daily
// rule from the year 1 to the end of the window.
constexpr std::int64_t kMaxRuleSteps = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86400;

std::string ReasonText(IcsFileError::Reason reason) {
    switch (reason) {
        case IcsFileError::Reason::NotUtf8: return "UTF-8 の文字でないバイトがあります";
        case IcsFileError::Reason::NoCalendar: return "BEGIN:VCALENDAR がありません";
        case IcsFileError::Reason::Unclosed: return "END がありません。途中で切れています";
        case IcsFileError::Reason::BadLine: return "読めない行があります";
    }
    return {};
}

// Hands the parser one line at a time, as its line reader asks.
struct LineSource {
    std::string_view bytes;
    std::size_t at = 0;
};

char* NextChunk(char* into, std::size_t size, void* data) {
    auto* source = static_cast<LineSource*>(data);
    if (source->at >= source->bytes.size() || size < 2) return nullptr;
    std::size_t n = 0;
    while (source->at < source->bytes.size() && n + 1 < size) {
        const char ch = source->bytes[source->at++];
        into[n++] = ch;
        if (ch == '\n') break;
    }
    into[n] = '\0';
    return into;
}

// The first error libical left in the tree that means the file is not whole.
std::optional<std::pair<IcsFileError::Reason, std::string>> StructureError(icalcomponent* component) {
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        icalparameter* type = icalproperty_get_first_parameter(p, ICAL_XLICERRORTYPE_PARAMETER);
        if (type == nullptr || icalparameter_get_xlicerrortype(type) != ICAL_XLICERRORTYPE_COMPONENTPARSEERROR)
            continue;
        const std::string text = icalproperty_get_xlicerror(p) != nullptr ? icalproperty_get_xlicerror(p) : "";
        if (text.find("Missing END") != std::string::npos) return std::pair{IcsFileError::Reason::Unclosed, ""};
        // libical's text ends with the line it could not read.
        const std::size_t colon = text.rfind(": ");
        std::string line = colon == std::string::npos ? text : text.substr(colon + 2);
        if (line.size() > 60) line = line.substr(0, 60) + "…";
        return std::pair{IcsFileError::Reason::BadLine, line};
    }
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child != nullptr;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        if (auto error = StructureError(child)) return error;
    }
    return std::nullopt;
}

std::vector<IcalComponentPtr> ParseCalendars(std::string_view bytes, std::string_view name) {
    if (!IsUtf8(bytes)) throw IcsFileError(name, IcsFileError::Reason::NotUtf8);
    LineSource source{bytes};
    IcalParserPtr parser(icalparser_new());
    icalparser_set_gen_data(parser.get(), &source);
    std::vector<IcalComponentPtr> calendars;
    const auto fail = [&](IcsFileError::Reason reason, std::string_view detail = {}) {
        throw IcsFileError(name, reason, detail);
    };
    bool anythingElse = false;
    for (;;) {
        char* line = icalparser_get_line(parser.get(), NextChunk);
        IcalComponentPtr done(icalparser_add_line(parser.get(), line));
        icalmemory_free_buffer(line);
        if (done) {
            if (icalcomponent_isa(done.get()) == ICAL_VCALENDAR_COMPONENT) {
                calendars.push_back(std::move(done));
            } else {
                anythingElse = true;
            }
        }
        if (line == nullptr) break;
    }
    // What is left unclosed stays the parser's, which frees it with itself.
    if (icalparser_clean(parser.get()) != nullptr) fail(IcsFileError::Reason::Unclosed);
    if (calendars.empty()) fail(anythingElse ? IcsFileError::Reason::BadLine : IcsFileError::Reason::NoCalendar);
    if (anythingElse) fail(IcsFileError::Reason::BadLine);
    for (const IcalComponentPtr& calendar : calendars) {
        if (auto error = StructureError(calendar.get())) fail(error->first, error->second);
    }
    return calendars;
}

// Where a TZID is found: the file's own VTIMEZONE first (Outlook and
// Exchange write Windows names and describe them there), then the system's
// zoneinfo by name, then the Windows names of the common zones.
icaltimezone* FindZone(icalcomponent* calendar, const char* tzid) {
    if (tzid == nullptr || *tzid == '\0') return nullptr;
    if (icaltimezone* own = icalcomponent_get_timezone(calendar, tzid)) return own;
    const std::string name = tzid;
    if (name == "UTC" || name == "GMT" || name == "Etc/UTC" || name == "Z") return icaltimezone_get_utc_timezone();
    if (icaltimezone* builtin = icaltimezone_get_builtin_timezone_from_tzid(tzid)) return builtin;
    if (icaltimezone* builtin = icaltimezone_get_builtin_timezone(tzid)) return builtin;
    // Names with a publisher's prefix ("/mozilla.org/20050126_1/Asia/Tokyo")
    // end in a zoneinfo name.
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        const std::string location = name.substr(slash + 1);
        if (location.find('/') == std::string::npos) break;
        if (icaltimezone* builtin = icaltimezone_get_builtin_timezone(location.c_str())) return builtin;
    }
    if (const char* olson = ZoneOfWindowsName(name)) return icaltimezone_get_builtin_timezone(olson);
    return nullptr;
}

// A point in time as a plan sees it: a day for an all-day value, an instant
// for a timed one (floating times are the user's local time).
struct Moment {
    bool AllDay = false;
    std::int64_t Day = 0;     // day number (all-day)
    std::time_t Instant = 0;  // seconds since the epoch (timed)
    bool operator<(const Moment& other) const {
        return std::pair{AllDay, AllDay ? Day : static_cast<std::int64_t>(Instant)} <
               std::pair{other.AllDay, other.AllDay ? other.Day : static_cast<std::int64_t>(other.Instant)};
    }
    bool operator==(const Moment& other) const { return !(*this < other) && !(other < *this); }
};

std::optional<std::int64_t> DayNumber(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    try {
        return static_cast<std::int64_t>(EncodeDate(year, month, day));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

struct LocalTime {
    std::int64_t Day = 0;
    int Hour = 0, Minute = 0;
};

std::optional<LocalTime> LocalOf(std::time_t instant) {
    std::tm parts{};
    if (localtime_r(&instant, &parts) == nullptr) return std::nullopt;
    const auto day = DayNumber(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    if (!day) return std::nullopt;
    return LocalTime{*day, parts.tm_hour, parts.tm_min};
}

enum class TimeProblem { None, NoDate, UnknownZone };

// A property's time as a moment, its TZID looked up in calendar.
std::optional<Moment> MomentOf(icalcomponent* calendar, icalproperty* property, icaltimetype value,
                               TimeProblem& problem) {
    if (icaltime_is_null_time(value) || !icaltime_is_valid_time(value)) {
        problem = TimeProblem::NoDate;
        return std::nullopt;
    }
    Moment moment;
    if (value.is_date) {
        const auto day = DayNumber(value.year, value.month, value.day);
        if (!day) {
            problem = TimeProblem::NoDate;
            return std::nullopt;
        }
        moment.AllDay = true;
        moment.Day = *day;
        return moment;
    }
    if (value.year < 1 || value.year > 9999) {
        problem = TimeProblem::NoDate;
        return std::nullopt;
    }
    const icaltimezone* zone = nullptr;
    if (icaltime_is_utc(value)) {
        zone = icaltimezone_get_utc_timezone();
    } else if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        zone = FindZone(calendar, icalparameter_get_tzid(tzid));
        if (zone == nullptr) {
            problem = TimeProblem::UnknownZone;
            return std::nullopt;
        }
    } else if (value.zone != nullptr) {
        zone = value.zone;
    }
    if (zone != nullptr) {
        moment.Instant = icaltime_as_timet_with_zone(value, zone);
    } else {
        // Floating: the same wall-clock time wherever the user is.
        std::tm parts{};
        parts.tm_year = value.year - 1900;
        parts.tm_mon = value.month - 1;
        parts.tm_mday = value.day;
        parts.tm_hour = value.hour;
        parts.tm_min = value.minute;
        parts.tm_sec = value.second;
        parts.tm_isdst = -1;
        moment.Instant = std::mktime(&parts);
    }
    return moment;
}

// The day a moment falls on for the user.
std::optional<std::int64_t> LocalDayOf(const Moment& moment) {
    if (moment.AllDay) return moment.Day;
    const auto local = LocalOf(moment.Instant);
    if (!local) return std::nullopt;
    return local->Day;
}

// An alarm's offset from the event's start in seconds (wall-clock seconds
// from local midnight for an all-day event), or nullopt when it has no
// usable trigger. A trigger at a fixed time is an offset from the event's
// first start (DTSTART), which every occurrence of a repeating event keeps.
std::optional<std::int64_t> AlarmOffset(icalcomponent* calendar, icalcomponent* alarm, const Moment& start,
                                        std::int64_t lengthSeconds) {
    icalproperty* property = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (property == nullptr) return std::nullopt;
    const icaltriggertype trigger = icalproperty_get_trigger(property);
    if (!icaltime_is_null_time(trigger.time)) {
        TimeProblem problem = TimeProblem::None;
        const auto at = MomentOf(calendar, property, trigger.time, problem);
        if (!at || at->AllDay) return std::nullopt;
        if (!start.AllDay) return static_cast<std::int64_t>(at->Instant - start.Instant);
        // The start of an all-day event is the user's midnight of its day.
        const auto local = LocalOf(at->Instant);
        if (!local) return std::nullopt;
        return (local->Day - start.Day) * kSecondsPerDay + local->Hour * 3600 + local->Minute * 60;
    }
    std::int64_t offset = icaldurationtype_as_int(trigger.duration);
    icalparameter* related = icalproperty_get_first_parameter(property, ICAL_RELATED_PARAMETER);
    if (related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END) offset += lengthSeconds;
    return offset;
}

// Lead days of the occurrence at from the first alarm that fires before it;
// start: the event's DTSTART.
std::int64_t LeadDaysOf(icalcomponent* calendar, icalcomponent* event, const Moment& at, const Moment& start,
                        std::int64_t lengthSeconds) {
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm != nullptr;
         alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        const auto offset = AlarmOffset(calendar, alarm, start, lengthSeconds);
        if (!offset || *offset >= 0) continue;
        std::int64_t days = 0;
        if (at.AllDay) {
            days = -static_cast<std::int64_t>(std::floor(static_cast<double>(*offset) / kSecondsPerDay));
        } else {
            const auto startDay = LocalDayOf(at);
            const auto alarmDay = LocalOf(at.Instant + static_cast<std::time_t>(*offset));
            if (!startDay || !alarmDay) continue;
            days = *startDay - alarmDay->Day;
        }
        return std::clamp<std::int64_t>(days, 0, kMaxLeadDays);
    }
    return 0;
}

// The occurrence a RECURRENCE-ID or EXDATE names, as the key of a start.
struct EventReader {
    icalcomponent* calendar;
    const PlanWindow& window;
    EventPlans& plans;
    std::map<std::string, std::set<Moment>> overridden;  // UID: the starts other components replace

    std::int64_t first = static_cast<std::int64_t>(window.First());
    std::int64_t last = static_cast<std::int64_t>(window.Last());

    void CollectOverrides() {
        for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             event != nullptr; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            icalproperty* id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
            const char* uid = icalcomponent_get_uid(event);
            if (id == nullptr || uid == nullptr) continue;
            TimeProblem problem = TimeProblem::None;
            if (auto moment = MomentOf(calendar, id, icalproperty_get_recurrenceid(id), problem))
                overridden[uid].insert(*moment);
        }
    }

    void ReadAll() {
        CollectOverrides();
        // Taken out first: libical keeps one place per component for walking
        // its children, which nothing below may then move.
        std::vector<icalcomponent*> parts;
        for (icalcomponent* part = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); part != nullptr;
             part = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT))
            parts.push_back(part);
        for (icalcomponent* part : parts) {
            switch (icalcomponent_isa(part)) {
                case ICAL_VEVENT_COMPONENT: ReadEvent(part); break;
                case ICAL_VTODO_COMPONENT: ++plans.Tasks; break;
                case ICAL_VJOURNAL_COMPONENT: ++plans.Journals; break;
                default: break;
            }
        }
    }

    // The event's length: days for an all-day event, seconds for a timed one.
    std::int64_t LengthOf(icalcomponent* event, const Moment& start) {
        icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
        if (end != nullptr) {
            TimeProblem problem = TimeProblem::None;
            if (auto moment = MomentOf(calendar, end, icalproperty_get_dtend(end), problem)) {
                if (start.AllDay) {
                    const auto endDay = LocalDayOf(*moment);
                    if (endDay) return std::max<std::int64_t>(1, *endDay - start.Day);
                } else if (!moment->AllDay) {
                    return std::max<std::int64_t>(0, moment->Instant - start.Instant);
                }
            }
        }
        if (icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
            const std::int64_t seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
            if (start.AllDay) return std::max<std::int64_t>(1, (seconds + kSecondsPerDay - 1) / kSecondsPerDay);
            return std::max<std::int64_t>(0, seconds);
        }
        return start.AllDay ? 1 : 0;
    }

    // Every start of the event: DTSTART, its rules' and RDATEs' starts within
    // the window, less EXDATEs and overridden ones. lastDay: no start after.
    std::vector<Moment> StartsOf(icalcomponent* event, icalproperty* dtstart, const Moment& start, bool& truncated,
                                 bool& inWindow) {
        std::set<Moment> starts{start};
        const icaltimetype firstTime = icalproperty_get_dtstart(dtstart);
        icaltimetype zoned = firstTime;
        if (!start.AllDay && !icaltime_is_utc(firstTime)) {
            if (icalparameter* tzid = icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER))
                zoned.zone = FindZone(calendar, icalparameter_get_tzid(tzid));
        }
        for (icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule != nullptr;
             rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
            IcalRecurPtr steps(icalrecur_iterator_new(icalproperty_get_rrule(rule), zoned));
            if (!steps) continue;
            for (std::int64_t n = 0;; ++n) {
                if (n == kMaxRuleSteps) {
                    truncated = true;
                    break;
                }
                icaltimetype next = icalrecur_iterator_next(steps.get());
                if (icaltime_is_null_time(next)) break;
                next.zone = zoned.zone;
                TimeProblem problem = TimeProblem::None;
                const auto moment = MomentOf(calendar, dtstart, next, problem);
                if (!moment) break;
                const auto day = LocalDayOf(*moment);
                if (!day || *day > last) break;
                if (*day >= first - 1) {
                    starts.insert(*moment);
                    inWindow = true;
                }
                if (static_cast<std::int64_t>(starts.size()) > kMaxLinesPerEvent) {
                    truncated = true;
                    break;
                }
            }
        }
        for (icalproperty* rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); rdate != nullptr;
             rdate = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
            const icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
            TimeProblem problem = TimeProblem::None;
            if (auto moment = MomentOf(calendar, rdate, time, problem)) {
                starts.insert(*moment);
                const auto day = LocalDayOf(*moment);
                inWindow = inWindow || (day && *day >= first && *day <= last);
            }
        }
        for (icalproperty* exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate != nullptr;
             exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
            TimeProblem problem = TimeProblem::None;
            const auto moment = MomentOf(calendar, exdate, icalproperty_get_exdate(exdate), problem);
            if (!moment) continue;
            // A date leaves out every start on that day.
            std::erase_if(starts, [&](const Moment& s) {
                return s == *moment || (moment->AllDay && LocalDayOf(s) == moment->Day);
            });
        }
        if (const char* uid = icalcomponent_get_uid(event)) {
            auto replaced = overridden.find(uid);
            if (replaced != overridden.end()) {
                for (const Moment& moment : replaced->second) starts.erase(moment);
            }
        }
        return {starts.begin(), starts.end()};
    }

    void ReadEvent(icalcomponent* event) {
        if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
            ++plans.Cancelled;
            return;
        }
        icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        if (dtstart == nullptr) {
            ++plans.NoStart;
            return;
        }
        TimeProblem problem = TimeProblem::None;
        const auto start = MomentOf(calendar, dtstart, icalproperty_get_dtstart(dtstart), problem);
        if (!start || !LocalDayOf(*start)) {
            ++(problem == TimeProblem::UnknownZone ? plans.UnknownZone : plans.NoStart);
            return;
        }
        const char* summary = icalcomponent_get_summary(event);
        const std::string text = PlanTextOfSummary(summary != nullptr ? summary : "");

        const bool repeats = icalcomponent_get_recurrenceid(event).year == 0 &&
                             (icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) != nullptr ||
                              icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) != nullptr);
        bool truncated = false;
        // A repeating event whose every occurrence kept is left out or
        // replaced gives nothing, and is no past event either.
        bool inWindow = false;
        const std::vector<Moment> starts =
            repeats ? StartsOf(event, dtstart, *start, truncated, inWindow) : std::vector<Moment>{*start};
        const std::int64_t length = LengthOf(event, *start);

        std::int64_t lines = 0;
        for (const Moment& at : starts) {
            const std::int64_t lead =
                LeadDaysOf(calendar, event, at, *start, at.AllDay ? length * kSecondsPerDay : length);
            if (at.AllDay) {
                for (std::int64_t n = 0; n < length && lines < kMaxLinesPerEvent; ++n) {
                    const std::int64_t day = at.Day + n;
                    if (day < first || (repeats && day > last)) continue;
                    AddLine(day, n == 0 ? lead : 0, text);
                    ++lines;
                }
                if (length > kMaxLinesPerEvent) truncated = true;
            } else {
                const auto local = LocalOf(at.Instant);
                if (!local || local->Day < first || (repeats && local->Day > last)) continue;
                if (lines == kMaxLinesPerEvent) {
                    truncated = true;
                    break;
                }
                AddLine(local->Day, lead, text + " " + TimeText(*local));
                ++lines;
            }
        }
        if (truncated) ++plans.Truncated;
        if (lines == 0) {
            if (!inWindow) ++plans.Past;
            return;
        }
        ++plans.Events;
    }

    static std::string TimeText(const LocalTime& local) {
        static const std::string kHour = Sjis("時"), kMinute = Sjis("分");
        std::string minute(local.Minute < 10 ? 1 : 0, '0');
        minute += IntToStr(local.Minute);
        return IntToStr(local.Hour) + kHour + minute + kMinute;
    }

    void AddLine(std::int64_t day, std::int64_t lead, const std::string& text) {
        plans.Lines.push_back(IntToStr(day) + ":" + IntToStr(lead) + ":" + text + ":");
    }
};

}  // namespace

IcsFileError::IcsFileError(std::string_view name, Reason reason, std::string_view detail)
    : PlatformError(std::string(name) + " は iCalendar ファイルとして読めません（" + ReasonText(reason) +
                    (detail.empty() ? "" : ": " + std::string(detail)) + "）"),
      reason_(reason) {}

TDateTime PlanWindow::First() const { return std::min(Today - static_cast<double>(KeepDays), Today); }

EventPlans& EventPlans::operator+=(const EventPlans& other) {
    Lines.insert(Lines.end(), other.Lines.begin(), other.Lines.end());
    Events += other.Events;
    Cancelled += other.Cancelled;
    Tasks += other.Tasks;
    Journals += other.Journals;
    NoStart += other.NoStart;
    UnknownZone += other.UnknownZone;
    Past += other.Past;
    Truncated += other.Truncated;
    return *this;
}

EventPlans ReadEventPlans(std::string_view bytes, std::string_view name, const PlanWindow& window) {
    const std::vector<IcalComponentPtr> calendars = ParseCalendars(bytes, name);
    EventPlans plans;
    for (const IcalComponentPtr& calendar : calendars) {
        EventReader reader{calendar.get(), window, plans, {}};
        reader.ReadAll();
    }
    return plans;
}

EventPlans ReadWholeEventPlans(std::string_view bytes, std::string_view name) {
    const std::vector<IcalComponentPtr> calendars = ParseCalendars(bytes, name);
    const PlanWindow window{};
    EventPlans plans;
    for (const IcalComponentPtr& calendar : calendars) {
        EventReader reader{calendar.get(), window, plans, {}};
        // Far enough out that no arithmetic on them overflows.
        reader.first = std::numeric_limits<std::int64_t>::min() / 4;
        reader.last = std::numeric_limits<std::int64_t>::max() / 4;
        reader.ReadAll();
    }
    return plans;
}

}  // namespace zv
