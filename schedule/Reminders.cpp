#include "schedule/Reminders.h"

#include <algorithm>
#include <map>

#include "platform/texts/CodePage932.h"
#include "schedule/PlanLine.h"

namespace zv {

std::vector<DayAnnouncement> AnnouncementsOf(const StringList& plans, TDateTime today,
                                             const std::vector<std::string>& skip) {
    std::map<std::int64_t, DayAnnouncement> byDay;
    for (const std::string& line : plans.Items()) {
        if (IsBlankPlanLine(line)) continue;
        if (std::find(skip.begin(), skip.end(), line) != skip.end()) continue;
        PlanLineView plan;
        try {
            plan = ViewPlanLine(line);
        } catch (const std::exception&) {
            continue;
        }
        const std::int64_t day = plan.DayNumber;
        const std::int64_t left = day - static_cast<std::int64_t>(today);
        // The slots' rule: from lead days before the day up to the day itself.
        if (left < 0 || left > plan.Number) continue;
        DayAnnouncement& entry = byDay[day];
        entry.Day = static_cast<TDateTime>(day);
        entry.DaysLeft = static_cast<std::int32_t>(left);
        entry.Plans.emplace_back(plan.PlanText);
        entry.Lines.push_back(line);
    }
    std::vector<DayAnnouncement> result;
    result.reserve(byDay.size());
    for (auto& [day, entry] : byDay) result.push_back(std::move(entry));
    return result;
}

std::string WhenText(std::int32_t daysLeft) {
    if (daysLeft == 0) return "今日";
    if (daysLeft == 1) return "明日";
    return "残り " + std::to_string(daysLeft) + "日";
}

std::string AnnouncementTitle(const DayAnnouncement& announcement) {
    static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const DateParts parts = DecodeDate(announcement.Day);
    return WhenText(announcement.DaysLeft) + " " + std::to_string(parts.Month) + "月" + std::to_string(parts.Day) +
           "日(" + kWeekdays[(DayOfWeek(announcement.Day) + 6) % 7] + ")";
}

std::string AnnouncementBody(const DayAnnouncement& announcement) {
    std::string body;
    for (const std::string& plan : announcement.Plans) {
        if (!body.empty()) body += '\n';
        body += Cp932ToUtf8Lossy(plan);
    }
    return body;
}

}  // namespace zv
