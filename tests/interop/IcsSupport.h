#pragma once
// Plan lines and iCalendar texts written the readable way in tests: dates as
// "2027-01-05", texts in UTF-8, calendars from their event lines alone.

#include <string>
#include <vector>

#include "platform/texts/CodePage932.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/NumberText.h"

namespace zv::test {

// The "today" every import test takes: Friday 1 January 2027.
inline TDateTime PinnedToday() { return EncodeDate(2027, 1, 1); }

// "2027-01-05:3:会議:" as the plan line Plan.txt holds.
inline std::string PlanLine(const std::string& readable) {
    const int year = std::stoi(readable.substr(0, 4));
    const int month = std::stoi(readable.substr(5, 2));
    const int day = std::stoi(readable.substr(8, 2));
    return IntToStr(static_cast<std::int64_t>(EncodeDate(year, month, day))) + Sjis(readable.substr(10));
}

inline std::vector<std::string> PlanLines(const std::vector<std::string>& readable) {
    std::vector<std::string> lines;
    for (const std::string& line : readable) lines.push_back(PlanLine(line));
    return lines;
}

// A calendar of the given content lines (events, zones), CR LF between.
inline std::string Calendar(const std::string& body) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Hand//EN\r\n";
    std::size_t at = 0;
    while (at < body.size()) {
        std::size_t end = body.find('\n', at);
        if (end == std::string::npos) end = body.size();
        text += body.substr(at, end - at) + "\r\n";
        at = end + 1;
    }
    return text + "END:VCALENDAR\r\n";
}

}  // namespace zv::test
