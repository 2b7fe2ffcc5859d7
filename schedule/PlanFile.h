#pragma once
// The plan file, Plan.txt in the base directory.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texts/StringList.h"

namespace zv {

// The plan file's name as Korvel and Brimsel write it.
inline constexpr const char* kPlanFileName = "Plan.txt";

// The one place the plan file's name is chosen: baseDir + "Plan.txt", or the
// one entry of baseDir whose name differs from it only in letter case
// (PathIgnoringCase), as a file carried over from Windows may be "PLAN.TXT".
std::string PlanFilePath(const std::string& baseDir);

// Whether a name is one a file-sync tool gives the losing side of a conflict
// over the plan file, beside it: "Plan.sync-conflict-YYYYMMDD-HHMMSS-XXXXXXX.txt",
// "Plan (… conflicted copy …).txt", "Plan-conflict-….txt" ("Plan" and
// ".txt" in any letter case).
bool IsPlanConflictCopyName(std::string_view name);
// The paths of the regular files of baseDir so named, in name order.
std::vector<std::string> PlanConflictCopies(const std::string& baseDir);
// Moves such a copy into baseDir + "conflicts/" (made when missing), under its
// own name or, when that is taken, with " (2)", " (3)"... before its end.
// Returns the new path; throws FileCreateError when it cannot be moved.
std::string MoveIntoConflicts(const std::string& baseDir, const std::string& copyPath);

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
