#pragma once
// What a day announces: the plans due that day and the plans whose lead days
// reach it, one announcement per plan day, so a busy day is one message that
// lists its plans rather than one message each.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/texts/DateTime.h"
#include "platform/texts/StringList.h"

namespace zv {

struct DayAnnouncement {
    TDateTime Day = 0;               // the plans' own day
    std::int32_t DaysLeft = 0;       // 0 on the day itself
    std::vector<std::string> Plans;  // plan texts, code page 932, in plan order
    std::vector<std::string> Lines;  // the plan lines they came from
};

// The announcements of today, earliest plan day first. A line in skip (a
// plan line already announced today) is left out; blank lines and lines
// whose fields do not convert are passed over, as a reminder must never stop
// the calendar.
std::vector<DayAnnouncement> AnnouncementsOf(const StringList& plans, TDateTime today,
                                             const std::vector<std::string>& skip = {});

// "今日", "明日" or "残り N日" (UTF-8).
std::string WhenText(std::int32_t daysLeft);
// The notification's title: when, then the plans' day, "明日 11月19日(木)" (UTF-8).
std::string AnnouncementTitle(const DayAnnouncement& announcement);
// Its text: the plans, one a line, as UTF-8 (a byte code page 932 cannot
// give becomes a replacement character).
std::string AnnouncementBody(const DayAnnouncement& announcement);

}  // namespace zv
