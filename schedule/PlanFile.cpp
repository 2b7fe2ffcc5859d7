#include "schedule/PlanFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/texts/DateTime.h"
#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "schedule/PlanLine.h"

namespace zv {

std::string PlanFilePath(const std::string& baseDir) { return PathIgnoringCase(baseDir + kPlanFileName); }

namespace {

bool AllOf(std::string_view text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), [test](char c) { return test(c); });
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool IsPlanConflictCopyName(std::string_view name) {
    constexpr std::string_view kStem = "Plan", kEnd = ".txt";
    if (name.size() <= kStem.size() + kEnd.size() || !SameIgnoringAsciiCase(name.substr(0, kStem.size()), kStem) ||
        !SameIgnoringAsciiCase(name.substr(name.size() - kEnd.size()), kEnd))
        return false;
    const std::string_view middle = name.substr(kStem.size(), name.size() - kStem.size() - kEnd.size());
    // Syncthing: ".sync-conflict-" date "-" time "-" the first 7 characters
    // of the device that lost.
    constexpr std::string_view kSync = ".sync-conflict-";
    if (middle.substr(0, kSync.size()) == kSync) {
        const std::string_view rest = middle.substr(kSync.size());
        return rest.size() == 8 + 1 + 6 + 1 + 7 && AllOf(rest.substr(0, 8), IsDigit) && rest[8] == '-' &&
               AllOf(rest.substr(9, 6), IsDigit) && rest[15] == '-' && AllOf(rest.substr(16), IsAlnum);
    }
    if (middle.size() > 2 && middle.substr(0, 2) == " (" && middle.back() == ')' &&
        middle.find("conflicted copy") != std::string_view::npos)
        return true;
    constexpr std::string_view kDash = "-conflict-";
    return middle.size() > kDash.size() && middle.substr(0, kDash.size()) == kDash;
}

std::vector<std::string> PlanConflictCopies(const std::string& baseDir) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(baseDir, error)) {
        const std::string name = entry.path().filename().string();
        if (IsPlanConflictCopyName(name) && FileExists(baseDir + name)) found.push_back(baseDir + name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string MoveIntoConflicts(const std::string& baseDir, const std::string& copyPath) {
    const std::string folder = baseDir + "conflicts/";
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    const std::string name = copyPath.substr(copyPath.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    std::string target = folder + name;
    for (int n = 2; PathExists(target); ++n)
        target = folder + name.substr(0, dot) + " (" + std::to_string(n) + ")" + name.substr(dot);
    if (::rename(copyPath.c_str(), target.c_str()) != 0) throw FileCreateError(target);
    return target;
}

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
