#pragma once
// The plan file, Plan.txt in the base directory.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/texts/StringList.h"

namespace zv {

// The one place the plan file's name is chosen: baseDir + "Plan.txt", or the
// one entry of baseDir whose name differs from it only in letter case
// (PathIgnoringCase), as a file carried over from Windows may be "PLAN.TXT".
std::string PlanFilePath(const std::string& baseDir);

// Fills plans with the file's lines in file order when the file exists;
// otherwise leaves plans empty. Throws FileOpenError when it exists but
// cannot be read. cutAtNul as ReadLineFile gives it.
void LoadPlanFile(const std::string& path, StringList& plans, bool* cutAtNul = nullptr);

// Drops lines from the front whose day (ShownDay) is older than
// Today() - keepDays (never today or later, whatever keepDays holds). A line
// whose day cannot be read is kept and the walk goes on past it, so a stray
// line at the front neither vanishes nor stops every later purge; the first
// line of today or later ends it.
void PurgeOldPlans(std::vector<std::string>& lines, std::int16_t keepDays);

// PurgeOldPlans, then writes plans to PlanFilePath(baseDir) atomically.
void SavePlan(StringList& plans, std::int16_t keepDays, const std::string& baseDir);

}  // namespace zv
