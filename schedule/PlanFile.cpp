#include "schedule/PlanFile.h"

#include <algorithm>

#include "platform/texts/DateTime.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "schedule/PlanLine.h"

namespace zv {

std::string PlanFilePath(const std::string& baseDir) { return PathIgnoringCase(baseDir + "Plan.txt"); }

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

void PurgeOldPlans(std::vector<std::string>& lines, std::int16_t keepDays) {
    // Only the past is purged: a KeepDays below zero (a hand-edited file,
    // 32768 read back as -32768) would otherwise reach into the future.
    const double threshold = std::min(Today() - static_cast<double>(keepDays), Today());
    // The kept lines are moved up over the dropped ones in one pass: erasing
    // a long run of old lines one by one would move the rest each time.
    std::size_t at = 0;
    std::size_t kept = 0;
    for (; at < lines.size(); ++at) {
        const std::optional<double> day = ShownDay(lines[at]);
        if (day && *day >= threshold) break;
        if (day) continue;  // old: dropped
        if (kept != at) lines[kept] = std::move(lines[at]);
        ++kept;
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kept), lines.begin() + static_cast<std::ptrdiff_t>(at));
}

void SavePlan(StringList& plans, std::int16_t keepDays, const std::string& baseDir) {
    PurgeOldPlans(plans.Items(), keepDays);
    WriteLineFile(PlanFilePath(baseDir), plans.Items());
}

}  // namespace zv
