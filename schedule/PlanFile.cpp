#include "schedule/PlanFile.h"

#include "platform/texts/DateTime.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "schedule/PlanLine.h"

namespace zv {

void LoadPlanFile(const std::string& path, StringList& plans) {
    // Existence only, as a directory of that name counts: loading it then
    // fails with the open error instead of passing silently as "no plans".
    if (!PathExists(path)) {
        plans.Clear();
        return;
    }
    plans.LoadFromFile(path);
}

void SavePlan(StringList& plans, std::int16_t keepDays, const std::string& baseDir) {
    const double threshold = Today() - static_cast<double>(keepDays);
    // Counted first and erased at once: dropping a long run of old lines one
    // by one from the front would move the rest of the list each time.
    auto& lines = plans.Items();
    std::size_t dropped = 0;
    while (dropped < lines.size() && ReadLineDate(lines[dropped]).DayNumber < threshold) ++dropped;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(dropped));
    WriteLineFile(baseDir + "Plan.txt", lines);
}

}  // namespace zv
