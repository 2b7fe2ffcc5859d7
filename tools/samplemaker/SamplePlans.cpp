#include "tools/samplemaker/SamplePlans.h"

#include "platform/texts/CodePage932.h"

#include <QDate>

#include <algorithm>
#include <string_view>

namespace zv {
namespace {

struct SamplePlan {
    int daysFromToday;
    int leadDays;
    std::string_view text;
};

// With the default slots (selected day and the day after) the first start
// shows in slot 1 today's plan and two countdowns, in slot 2 tomorrow's plan
// and a countdown; day 3 holds two plans so its slot turns bold there too.
// No two lines share both day and lead days, so plain byte order is the
// program's line order for them.
constexpr SamplePlan kPlans[] = {
    {0, 0, "ようこそ。予定欄をクリックすると次の予定"},
    {1, 3, "歯医者 午前10時"},
    {3, 0, "資料の提出"},
    {3, 5, "友人の誕生日"},
    {7, 2, "週末の買い物"},
};

}  // namespace

std::vector<std::string> SamplePlanLines(int today) {
    std::vector<std::string> lines;
    for (const SamplePlan& plan : kPlans) {
        lines.push_back(std::to_string(today + plan.daysFromToday) + ":" + std::to_string(plan.leadDays) + ":" +
                        Sjis(plan.text) + ":");
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

int TodayDayNumber() { return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate())); }

}  // namespace zv
