#include "schedule/PlanFileRecord.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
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

// Whether a writer holds the file's lock (or it cannot be opened to see):
// the read it would take is refused, as ReadWholeFile refuses it.
bool ReadWouldBeRefused(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) return true;
    if (::flock(file.Get(), LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
    ::flock(file.Get(), LOCK_UN);
    return false;
}


}  // namespace

void SetPlanSettleTimeForTesting(std::optional<std::chrono::milliseconds> settle) { SettleOverride() = settle; }

namespace {

// The merges over lines that are strings or views into a file's bytes: a
// file read for a merge is never made into strings of its own, only the
// merged lines are.
template <typename Disk, typename Base, typename Mine>
std::vector<std::string> MergeLines(const std::vector<Disk>& disk, const std::vector<Base>& base,
                                    const std::vector<Mine>& mine) {
    // count[line] > 0: mine added it that many times; < 0: mine removed it.
    std::unordered_map<std::string_view, long> count;
    for (const Mine& line : mine) ++count[line];
    for (const Base& line : base) --count[line];

    std::vector<std::string> merged;
    merged.reserve(disk.size() + mine.size());
    for (const Disk& line : disk) {
        auto removed = count.find(line);
        if (removed != count.end() && removed->second < 0) {
            ++removed->second;
            continue;
        }
        merged.emplace_back(line);
    }
    for (const Mine& line : mine) {
        auto added = count.find(line);
        if (added->second > 0) {
            --added->second;
            merged.emplace_back(line);
        }
    }
    return merged;
}

template <typename Disk, typename Mine>
std::vector<std::string> AddMissing(const std::vector<Disk>& disk, const std::vector<Mine>& mine) {
    std::unordered_map<std::string_view, long> onDisk;
    for (const Disk& line : disk) ++onDisk[line];
    std::vector<std::string> merged(disk.begin(), disk.end());
    for (const Mine& line : mine) {
        long& left = onDisk[line];
        if (left > 0)
            --left;
        else
            merged.emplace_back(line);
    }
    return merged;
}

template <typename A, typename B>
bool SameLines(const std::vector<A>& a, const std::vector<B>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const A& x, const B& y) { return std::string_view(x) == std::string_view(y); });
}

bool HasNul(const std::string& bytes) { return bytes.find('\0') != std::string::npos; }

}  // namespace

std::vector<std::string> MergePlanLines(const std::vector<std::string>& disk, const std::vector<std::string>& base,
                                        const std::vector<std::string>& mine) {
    return MergeLines(disk, base, mine);
}

std::vector<std::string> AddMissingLines(const std::vector<std::string>& disk, const std::vector<std::string>& mine) {
    return AddMissing(disk, mine);
}

void PlanFileRecord::Loaded(const std::string& path, const std::vector<std::string>& lines, bool cutAtNul) {
    Remember(path, JoinLines(lines), cutAtNul);
}

void PlanFileRecord::Load(const std::string& path, StringList& plans) { plans.Items() = SplitLines(LoadText(path)); }

std::string_view PlanFileRecord::LoadText(const std::string& path) {
    std::string bytes;
    // Existence only, as a directory of that name counts: its read then
    // fails with the open error instead of passing silently as "no plans".
    if (PathExists(path)) bytes = ReadWholeFile(path);
    const bool cutAtNul = HasNul(bytes);
    Remember(path, std::move(bytes), cutAtNul);
    return bytes_;
}

void PlanFileRecord::Remember(const std::string& path, std::string bytes, bool cutAtNul) {
    path_ = path;
    bytes_ = std::move(bytes);
    versions_.clear();
    KeepVersion(bytes_);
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

void PlanFileRecord::Saved(const std::vector<std::string>& lines) { Saved(lines, StampOf(path_.value_or(""))); }

void PlanFileRecord::Saved(const std::vector<std::string>& lines, const FileStamp& written) {
    SavedBytes(JoinLines(lines), written);
}

void PlanFileRecord::SavedBytes(std::string bytes, const FileStamp& written) {
    if (!path_) return;
    bytes_ = std::move(bytes);
    KeepVersion(bytes_);
    damaged_ = false;
    stamp_ = written;
    settling_.reset();
    refused_.reset();
    reported_.reset();
}

FileStamp PlanFileRecord::StampOnDisk() const {
    const std::string onDisk = PathOnDisk();
    FileStamp now = StampOf(onDisk);
    // Another name is a change even when that file looks like the old one.
    if (onDisk != *path_) now.changedNs ^= 1;
    return now;
}

bool PlanFileRecord::UpToDate() const { return !path_ || StampOnDisk() == stamp_; }

bool PlanFileRecord::ChangedAndSettled() {
    if (!path_) return false;
    const FileStamp now = StampOnDisk();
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
    // Another file renamed over the one last seen was written whole before
    // it got the name: nothing of it is still to come. (A stamp without an
    // inode stands for a file that changed while it was read.)
    if (stamp_.exists && stamp_.inode != 0 && (now.inode != stamp_.inode || now.device != stamp_.device)) return true;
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

bool PlanFileRecord::UnchangedSinceKnown() const {
    if (!path_ || refused_ || !stamp_.exists || stamp_.inode == 0) return false;
    return PathOnDisk() == *path_ && StampOf(*path_) == stamp_ && !ReadWouldBeRefused(*path_);
}

bool PlanFileRecord::TakeInBeforeSave(StringList& plans, bool again) {
    // A file as last read or written would give the remembered lines back,
    // merging nothing: at a million lines the read is half the save. The
    // write's compare-and-swap still checks the stamp.
    if (UnchangedSinceKnown()) return true;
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
    std::string disk;
    try {
        disk = ReadWholeFile(onDisk);
    } catch (const FileOpenError&) {
        refused_ = before;
        throw;
    }
    refused_.reset();
    reported_.reset();
    path_ = onDisk;
    damaged_ = HasNul(disk);
    // A file that changed while it was read is looked at again on the next
    // step, and a save against it fails its compare and reads it again.
    const FileStamp after = StampOf(onDisk);
    stamp_ = after == before ? before : FileStamp{true};
    if (!renamed && disk == bytes_) return false;
    std::vector<std::string> merged;
    {
        // Views into disk and bytes_: done with before either is moved.
        const std::vector<std::string_view> diskLines = SplitLineViews(disk);
        if (renamed) {
            merged = AddMissing(diskLines, plans.Items());
        } else {
            const std::vector<std::string_view> base = SplitLineViews(bytes_);
            if (SameLines(diskLines, base)) {
                bytes_ = std::move(disk);
                return false;
            }
            merged = MergeLines(diskLines, base, plans.Items());
        }
    }
    bytes_ = std::move(disk);
    KeepVersion(bytes_);
    if (merged == plans.Items()) return false;
    plans.Items() = std::move(merged);
    return true;
}

void PlanFileRecord::KeepVersion(const std::string& bytes) {
    if (bytes.size() > kVersionBytes) return;
    if (!versions_.empty() && SameLines(SplitLineViews(versions_.back()), SplitLineViews(bytes))) return;
    versions_.push_back(bytes);
    if (versions_.size() > kVersionsKept) versions_.erase(versions_.begin());
}

namespace {

// Lines in one list and not the other, counted as multisets.
template <typename A, typename B>
std::size_t LinesApart(const std::vector<A>& a, const std::vector<B>& b) {
    std::unordered_map<std::string_view, long> count;
    for (const A& line : a) ++count[line];
    for (const B& line : b) --count[line];
    std::size_t apart = 0;
    for (const auto& [line, n] : count) apart += static_cast<std::size_t>(n < 0 ? -n : n);
    return apart;
}

}  // namespace

std::optional<std::vector<std::string>> PlanFileRecord::ConflictBase(const std::vector<std::string>& copy) const {
    const std::vector<std::string_view> lines = SplitLineViews(bytes_);
    std::size_t best = LinesApart(copy, lines);
    const std::string* base = nullptr;
    for (const std::string& version : versions_) {
        const std::vector<std::string_view> versionLines = SplitLineViews(version);
        // Nor is the copy itself, when this side wrote or read it before the
        // tool moved it aside: merged against itself, its own changes would
        // count as already in Plan.txt, and the winner's lack of them as a
        // removal.
        if (SameLines(versionLines, lines) || SameLines(versionLines, copy)) continue;
        const std::size_t apart = LinesApart(copy, versionLines);
        if (apart <= best) {
            best = apart;
            base = &version;
        }
    }
    if (base == nullptr) return std::nullopt;
    return SplitLines(*base);
}

void PlanRead::Run() {
    before = StampOf(path);
    if (!FileExists(path)) {
        missing = true;
        stamp = before;
        return;
    }
    try {
        disk = ReadWholeFile(path);
    } catch (const FileOpenError&) {
        error = std::current_exception();
        return;
    }
    cutAtNul = HasNul(disk);
    const FileStamp after = StampOf(path);
    stamp = after == before ? before : FileStamp{true};
    if (!renamed && disk == base) return;
    const std::vector<std::string_view> diskLines = SplitLineViews(disk);
    if (renamed) {
        merged = mine ? AddMissing(diskLines, *mine) : AddMissing(diskLines, SplitLineViews(base));
        return;
    }
    const std::vector<std::string_view> baseLines = SplitLineViews(base);
    if (SameLines(diskLines, baseLines)) return;
    if (mine)
        merged = MergeLines(diskLines, baseLines, *mine);
    else
        merged = SplitLines(disk);  // the plans were what was remembered: they become the disk's
}

PlanRead PlanFileRecord::BeginRead(const StringList& plans) {
    PlanRead read;
    read.path = PathOnDisk();
    read.renamed = read.path != *path_;
    // Compared rather than copied: copying a million lines would cost the
    // window's thread more than the comparison, and the plans are what was
    // read or written unless a save is still due.
    if (!HoldsLines(bytes_, plans.Items())) read.mine = plans.Items();
    read.base = std::move(bytes_);
    bytes_.clear();
    return read;
}

void PlanFileRecord::AbandonRead(PlanRead&& read) { bytes_ = std::move(read.base); }

bool PlanFileRecord::FinishRead(PlanRead&& read, StringList& plans, bool again) {
    if (read.error) {
        bytes_ = std::move(read.base);
        refused_ = read.before;
        if (!again && reported_ == refused_) return false;
        reported_ = refused_;
        std::rethrow_exception(read.error);
    }
    path_ = read.path;
    if (read.missing) {
        bytes_ = std::move(read.base);
        stamp_ = read.stamp;
        return false;
    }
    refused_.reset();
    reported_.reset();
    damaged_ = read.cutAtNul;
    stamp_ = read.stamp;
    // What the file holds now, even when its lines are the remembered ones.
    bytes_ = std::move(read.disk);
    if (!read.merged) return false;
    KeepVersion(bytes_);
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
        return WriteIfUnchanged(plans.Items());
    } catch (const FileCreateError&) {
        // Refused while another save holds the file: its rename comes soon.
        if (last || !FileExists(*path_)) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return false;
    }
}

bool PlanFileRecord::WriteIfUnchanged(const std::vector<std::string>& lines) {
    FileStamp written;
    std::string bytes = JoinLines(lines);
    if (!SaveFileIfUnchanged(*path_, bytes, stamp_, &written)) return false;
    // The stamp of this save's own file: a separate look afterwards could
    // find another writer's file there, and its lines would then pass for
    // ones already read.
    SavedBytes(std::move(bytes), written);
    return true;
}

}  // namespace zv
