#pragma once
// iCalendar files in and out of a base folder's Plan.txt, written as Korvel
// writes it: merged with what is on disk, sorted, purged, saved atomically,
// so a running Korvel takes the new plans in as it does another program's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interop/EventPlans.h"
#include "interop/PlanEvents.h"

namespace zv {

// The plans of baseDir (with its trailing "/") as an iCalendar file; from:
// the first day wanted. Throws FileOpenError when Plan.txt cannot be read.
PlanExport ExportPlanFolder(const std::string& baseDir, std::optional<TDateTime> from = std::nullopt);

struct IcsSource {
    std::string Name;   // as messages show it (UTF-8)
    std::string Bytes;  // the file's content
};

struct FolderImport {
    EventPlans Read;                         // what the files gave, skipped counts included
    std::int64_t Added = 0;                  // lines added to Plan.txt
    std::int64_t AlreadyThere = 0;           // lines Plan.txt already held
    std::optional<std::string> DamagedCopy;  // where a Plan.txt cut at a NUL was kept
};

// How many days of past plans the base folder keeps (Option.dat's, or the
// default when it has none or cannot be read that far).
std::int16_t KeepDaysOf(const std::string& baseDir);

// Reads every file first: one that is not whole throws IcsFileError before
// Plan.txt is touched. Each file then adds the lines Plan.txt does not hold
// yet (as many copies as the file gives, less those already there), so a
// file imported twice adds nothing the second time; nothing new leaves
// Plan.txt as it is. The window's days are those of today and the folder's
// keep days.
FolderImport ImportIntoFolder(const std::string& baseDir, const std::vector<IcsSource>& files, TDateTime today);

// A sync round's edits: base is Plan.txt's lines as the round read them;
// removed (taken out once per copy) and added are applied to them, merged
// with whatever Plan.txt holds by now, sorted and saved as the entry
// dialog's close saves. Throws FileOpenError or the save's errors.
void ChangeFolderPlans(const std::string& baseDir, const std::vector<std::string>& base,
                       const std::vector<std::string>& removed, const std::vector<std::string>& added);

// What an export or an import did and skipped and why, for the user (UTF-8,
// Japanese), the same words in the tool and in the window.
std::string ExportReport(const PlanExport& done);
std::string ImportReport(const FolderImport& done);

}  // namespace zv
