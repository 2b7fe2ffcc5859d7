#include "schedule/PlanFile.h"

#include <algorithm>

#include "platform/texts/DateTime.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "schedule/PlanLine.h"

namespace zv {

void LoadPlanFile(const std::string& path, StringList& plans, bool* cutAtNul) {
    if (cutAtNul != nullptr) *cutAtNul = false;
    // Existence only, as a directory of that name counts: loading it then
    // fails with the open error instead of passing silently as "no plans".
    if (!PathExists(path)) {
        plans.Clear();
        return;
    }
    plans.Items() = ReadLineFile(path, cutAtNul);
}

void SavePlan(StringList& plans, std::int16_t keepDays, const std::string& baseDir) {
    // Only the past is purged: a KeepDays below zero (a hand-edited file,
    // 32768 read back as -32768) would otherwise reach into the future.
    const double threshold = std::min(Today() - static_cast<double>(keepDays), Today());
    // Counted first and erased at once: dropping a long run of old lines one
    // by one from the front would move the rest of the list each time.
    auto& lines = plans.Items();
    std::size_t dropped = 0;
    while (dropped < lines.size() && ReadLineDate(lines[dropped]).DayNumber < threshold) ++dropped;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(dropped));
    WriteLineFile(PathIgnoringCase(baseDir + "Plan.txt"), lines);
}

}  // namespace zv
