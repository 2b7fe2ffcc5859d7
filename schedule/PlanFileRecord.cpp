#include "schedule/PlanFileRecord.h"

#include <string_view>
#include <unordered_map>

#include "platform/texts/LineFile.h"

namespace zv {

std::vector<std::string> MergePlanLines(const std::vector<std::string>& disk, const std::vector<std::string>& base,
                                        const std::vector<std::string>& mine) {
    // count[line] > 0: mine added it that many times; < 0: mine removed it.
    std::unordered_map<std::string_view, long> count;
    for (const std::string& line : mine) ++count[line];
    for (const std::string& line : base) --count[line];

    std::vector<std::string> merged;
    merged.reserve(disk.size() + mine.size());
    for (const std::string& line : disk) {
        auto removed = count.find(line);
        if (removed != count.end() && removed->second < 0) {
            ++removed->second;
            continue;
        }
        merged.push_back(line);
    }
    for (const std::string& line : mine) {
        auto added = count.find(line);
        if (added->second > 0) {
            --added->second;
            merged.push_back(line);
        }
    }
    return merged;
}

void PlanFileRecord::Loaded(const std::string& path, const std::vector<std::string>& lines, bool cutAtNul) {
    path_ = path;
    lines_ = lines;
    damaged_ = cutAtNul;
    stamp_ = StampOf(path);
    settling_.reset();
}

std::optional<std::string> PlanFileRecord::KeepDamagedCopy() {
    if (!path_ || !damaged_ || !FileExists(*path_)) return std::nullopt;
    std::string copy = zv::KeepDamagedCopy(*path_);
    damaged_ = false;
    return copy;
}

void PlanFileRecord::Saved(const std::vector<std::string>& lines) {
    if (!path_) return;
    lines_ = lines;
    damaged_ = false;
    stamp_ = StampOf(*path_);
    settling_.reset();
}

bool PlanFileRecord::ChangedAndSettled() {
    if (!path_) return false;
    const FileStamp now = StampOf(*path_);
    if (now == stamp_) {
        settling_.reset();
        return false;
    }
    if (settling_ != now) {
        settling_ = now;
        return false;
    }
    settling_.reset();
    return true;
}

bool PlanFileRecord::TakeInChangesOnDisk(StringList& plans) {
    if (!path_) return false;
    const FileStamp before = StampOf(*path_);
    // Only a plan file is taken in: something else of that name (a folder)
    // is left to the save, which refuses it with its own error.
    if (!FileExists(*path_)) {
        stamp_ = before;
        return false;
    }
    bool cutAtNul = false;
    std::vector<std::string> disk = ReadLineFile(*path_, &cutAtNul);
    damaged_ = cutAtNul;
    // A file that changed while it was read is looked at again on the next step.
    stamp_ = StampOf(*path_) == before ? before : FileStamp{};
    if (disk == lines_) return false;
    std::vector<std::string> merged = MergePlanLines(disk, lines_, plans.Items());
    lines_ = std::move(disk);
    if (merged == plans.Items()) return false;
    plans.Items() = std::move(merged);
    return true;
}

}  // namespace zv
