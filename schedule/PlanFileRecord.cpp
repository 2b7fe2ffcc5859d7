#include "schedule/PlanFileRecord.h"

#include <ctime>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "platform/texts/AtomicFile.h"
#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "schedule/PlanFile.h"

namespace zv {
namespace {

std::optional<std::chrono::milliseconds>& SettleOverride() {
    static std::optional<std::chrono::milliseconds> settle;
    return settle;
}

std::chrono::milliseconds SettleTime() { return SettleOverride().value_or(kPlanSettleTime); }


}  // namespace

void SetPlanSettleTimeForTesting(std::optional<std::chrono::milliseconds> settle) { SettleOverride() = settle; }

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

std::vector<std::string> AddMissingLines(const std::vector<std::string>& disk, const std::vector<std::string>& mine) {
    std::unordered_map<std::string_view, long> onDisk;
    for (const std::string& line : disk) ++onDisk[line];
    std::vector<std::string> merged = disk;
    for (const std::string& line : mine) {
        long& left = onDisk[line];
        if (left > 0)
            --left;
        else
            merged.push_back(line);
    }
    return merged;
}

void PlanFileRecord::Loaded(const std::string& path, const std::vector<std::string>& lines, bool cutAtNul) {
    path_ = path;
    lines_ = lines;
    versions_.clear();
    KeepVersion(lines);
    damaged_ = cutAtNul;
    stamp_ = StampOf(path);
    settling_.reset();
    refused_.reset();
    reported_.reset();
}

const std::string& PlanFileRecord::Path() const {
    static const std::string none;
    return path_ ? *path_ : none;
}

std::string PlanFileRecord::PathOnDisk() const {
    // Only a plan file is looked up again by its name: a record of another
    // file (a test's, a bench's) keeps the path it was given.
    const std::string& path = *path_;
    const auto slash = path.rfind('/');
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    if (!SameIgnoringAsciiCase(name, kPlanFileName)) return path;
    return PlanFilePath(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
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
    KeepVersion(lines);
    damaged_ = false;
    stamp_ = StampOf(*path_);
    settling_.reset();
    refused_.reset();
    reported_.reset();
}

bool PlanFileRecord::ChangedAndSettled() {
    if (!path_) return false;
    const std::string onDisk = PathOnDisk();
    FileStamp now = StampOf(onDisk);
    // Another name is a change even when that file looks like the old one.
    if (onDisk != *path_) now.changedNs ^= 1;
    if (now == stamp_) {
        settling_.reset();
        return false;
    }
    if (settling_ != now) {
        settling_ = now;
        return false;
    }
    settling_.reset();
    return HeldStill();
}

bool PlanFileRecord::AsLastSeen() const {
    if (!path_) return false;
    const std::string onDisk = PathOnDisk();
    return onDisk == *path_ && StampOf(onDisk) == stamp_;
}

bool PlanFileRecord::HeldStill() {
    if (!path_) return true;
    const FileStamp now = StampOf(PathOnDisk());
    // As last read or written: nobody has written since.
    if (!now.exists || now == stamp_) return true;
    // Otherwise it must be seen unchanged for a while. The file's own times
    // are no help here: they come from the kernel's clock, which need not be
    // this process's (a clock set back, a file server, a faked clock).
    const auto seen = std::chrono::steady_clock::now();
    if (watched_ != now) {
        watched_ = now;
        watchedSince_ = seen;
    }
    return seen - watchedSince_ >= SettleTime();
}

bool PlanFileRecord::TakeInChangesOnDisk(StringList& plans, bool again) {
    try {
        return ReadAndMerge(plans);
    } catch (const FileOpenError&) {
        if (!again && reported_ == refused_) return false;
        reported_ = refused_;
        throw;
    }
}

bool PlanFileRecord::TakeInBeforeSave(StringList& plans, bool again) {
    constexpr int kLockTries = 5;
    for (int tries = 1;; ++tries) {
        try {
            ReadAndMerge(plans);
            return true;
        } catch (const FileOpenError&) {
            if (tries < kLockTries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (!again && reported_ == refused_) return false;
            reported_ = refused_;
            throw;
        }
    }
}

bool PlanFileRecord::ReadAndMerge(StringList& plans) {
    if (!path_) return false;
    const std::string onDisk = PathOnDisk();
    const bool renamed = onDisk != *path_;
    const FileStamp before = StampOf(onDisk);
    // Only a plan file is taken in: something else of that name (a folder)
    // is left to the save, which refuses it with its own error.
    if (!FileExists(onDisk)) {
        path_ = onDisk;
        stamp_ = before;
        return false;
    }
    bool cutAtNul = false;
    std::vector<std::string> disk;
    try {
        disk = ReadLineFile(onDisk, &cutAtNul);
    } catch (const FileOpenError&) {
        refused_ = before;
        throw;
    }
    refused_.reset();
    reported_.reset();
    path_ = onDisk;
    damaged_ = cutAtNul;
    // A file that changed while it was read is looked at again on the next
    // step, and a save against it fails its compare and reads it again.
    const FileStamp after = StampOf(onDisk);
    stamp_ = after == before ? before : FileStamp{true};
    if (!renamed && disk == lines_) return false;
    std::vector<std::string> merged =
        renamed ? AddMissingLines(disk, plans.Items()) : MergePlanLines(disk, lines_, plans.Items());
    lines_ = std::move(disk);
    KeepVersion(lines_);
    if (merged == plans.Items()) return false;
    plans.Items() = std::move(merged);
    return true;
}

void PlanFileRecord::KeepVersion(const std::vector<std::string>& lines) {
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size() + 2;
    if (bytes > kVersionBytes) return;
    if (!versions_.empty() && versions_.back() == lines) return;
    versions_.push_back(lines);
    if (versions_.size() > kVersionsKept) versions_.erase(versions_.begin());
}

namespace {

// Lines in one list and not the other, counted as multisets.
std::size_t LinesApart(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::unordered_map<std::string_view, long> count;
    for (const std::string& line : a) ++count[line];
    for (const std::string& line : b) --count[line];
    std::size_t apart = 0;
    for (const auto& [line, n] : count) apart += static_cast<std::size_t>(n < 0 ? -n : n);
    return apart;
}

}  // namespace

std::optional<std::vector<std::string>> PlanFileRecord::ConflictBase(const std::vector<std::string>& copy) const {
    std::size_t best = LinesApart(copy, lines_);
    const std::vector<std::string>* base = nullptr;
    for (const std::vector<std::string>& version : versions_) {
        // Nor is the copy itself, when this side wrote or read it before the
        // tool moved it aside: merged against itself, its own changes would
        // count as already in Plan.txt, and the winner's lack of them as a
        // removal.
        if (version == lines_ || version == copy) continue;
        const std::size_t apart = LinesApart(copy, version);
        if (apart <= best) {
            best = apart;
            base = &version;
        }
    }
    if (base == nullptr) return std::nullopt;
    return *base;
}

void PlanRead::Run() {
    before = StampOf(path);
    if (!FileExists(path)) {
        missing = true;
        stamp = before;
        return;
    }
    try {
        disk = ReadLineFile(path, &cutAtNul);
    } catch (const FileOpenError&) {
        error = std::current_exception();
        return;
    }
    const FileStamp after = StampOf(path);
    stamp = after == before ? before : FileStamp{true};
    if (!renamed && disk == base) return;
    if (renamed)
        merged = AddMissingLines(disk, mine ? *mine : base);
    else if (mine)
        merged = MergePlanLines(disk, base, *mine);
    else
        merged = disk;  // the plans were what was remembered: they become the disk's
}

PlanRead PlanFileRecord::BeginRead(const StringList& plans) {
    PlanRead read;
    read.path = PathOnDisk();
    read.renamed = read.path != *path_;
    // Compared rather than copied: copying a million lines would cost the
    // window's thread more than the comparison, and the plans are what was
    // read or written unless a save is still due.
    if (plans.Items() != lines_) read.mine = plans.Items();
    read.base = std::move(lines_);
    lines_.clear();
    return read;
}

void PlanFileRecord::AbandonRead(PlanRead&& read) { lines_ = std::move(read.base); }

bool PlanFileRecord::FinishRead(PlanRead&& read, StringList& plans, bool again) {
    if (read.error) {
        lines_ = std::move(read.base);
        refused_ = read.before;
        if (!again && reported_ == refused_) return false;
        reported_ = refused_;
        std::rethrow_exception(read.error);
    }
    path_ = read.path;
    if (read.missing) {
        lines_ = std::move(read.base);
        stamp_ = read.stamp;
        return false;
    }
    refused_.reset();
    reported_.reset();
    damaged_ = read.cutAtNul;
    stamp_ = read.stamp;
    if (!read.merged) {
        lines_ = std::move(read.base);
        return false;
    }
    lines_ = std::move(read.disk);
    KeepVersion(lines_);
    // Not compared with the plans first: that would cost the window's thread
    // another pass over every line, and a refresh too many is harmless.
    plans.Items().swap(*read.merged);
    // The old lines go with read, whose owner frees them where it likes.
    return true;
}

bool PlanFileRecord::TryWrite(StringList& plans, std::int16_t keepDays, bool last) {
    plans.Sort();
    PurgeOldPlans(plans.Items(), keepDays);
    try {
        if (!SaveFileIfUnchanged(*path_, JoinLines(plans.Items()), stamp_)) return false;
    } catch (const FileCreateError&) {
        // Refused while another save holds the file: its rename comes soon.
        if (last || !FileExists(*path_)) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return false;
    }
    Saved(plans.Items());
    return true;
}

}  // namespace zv
