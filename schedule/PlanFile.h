#pragma once
// The plan file, Plan.txt in the base directory.

#include <cstdint>
#include <string>

#include "platform/texts/StringList.h"

namespace zv {

// Fills plans with the file's lines in file order when the file exists;
// otherwise leaves plans empty. Throws FileOpenError when it exists but
// cannot be read. cutAtNul as ReadLineFile gives it.
void LoadPlanFile(const std::string& path, StringList& plans, bool* cutAtNul = nullptr);

// Drops lines from the front while their day (ReadLineDate) is older than
// Today() - keepDays (never today or later, whatever keepDays holds), then
// writes plans to baseDir + "Plan.txt" atomically (to the file of that name
// in any letter case when only such a file exists: PathIgnoringCase).
void SavePlan(StringList& plans, std::int16_t keepDays, const std::string& baseDir);

}  // namespace zv
