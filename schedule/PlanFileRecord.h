#pragma once
// Korvel is never the only writer of Plan.txt: a second copy, Brimsel, an
// editor or a file-sync tool may change it at any time. The record keeps what
// the file held when Korvel last read or wrote it, so that what others wrote
// since is taken in rather than written over, and it is the one keeper of
// which file that is.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texts/Files.h"
#include "platform/texts/StringList.h"

namespace zv {

// Lines as byte strings counted as a multiset: disk, minus the lines that
// were in base but are no longer in mine, plus the lines mine has beyond
// base. The lines of disk keep their order; the added ones follow.
std::vector<std::string> MergePlanLines(const std::vector<std::string>& disk, const std::vector<std::string>& base,
                                        const std::vector<std::string>& mine);
// Without a base both sides started from: disk, then the lines of mine that
// disk lacks (as a multiset). A line removed on one side may come back; no
// line is lost.
std::vector<std::string> AddMissingLines(const std::vector<std::string>& disk, const std::vector<std::string>& mine);

// How long a file must have been seen unchanged before
// a save goes over it or the watch reads it: a writer that rewrites the file
// in pieces leaves pauses shorter than this between them.
inline constexpr std::chrono::milliseconds kPlanSettleTime{1000};
// Tests of callers that do not test the waiting itself set 0.
void SetPlanSettleTimeForTesting(std::optional<std::chrono::milliseconds> settle);

// A reading of the plan file and its merge, made apart from the thread that
// owns the record and the plans (PlanFileRecord::BeginRead): the window's
// thread only starts it and takes its result, so a file of a million lines
// does not stop the window while it is read and merged.
struct PlanRead {
    // Set by BeginRead.
    std::string path;
    bool renamed = false;
    std::string base;                              // the remembered bytes, moved out of the record
    std::optional<std::vector<std::string>> mine;  // a copy of the plans; none when they are base's lines
    // Set by Run.
    bool missing = false;
    bool cutAtNul = false;
    FileStamp before, stamp;
    std::string disk;                                // the file's bytes
    std::optional<std::vector<std::string>> merged;  // none: nothing to change
    std::exception_ptr error;                        // a FileOpenError
    // The work itself; safe on any thread, touches nothing but this.
    void Run();
};

class PlanFileRecord {
public:
    // Nothing known yet: the file is neither read nor written.
    PlanFileRecord() = default;

    // The plan file at path was read into lines (or is missing: lines
    // empty); cutAtNul: its reading left bytes out after a NUL. path is what
    // PlanFilePath gave; when the folder later holds the plan file under
    // another letter case, that is a change on disk (see TakeInChangesOnDisk).
    void Loaded(const std::string& path, const std::vector<std::string>& lines, bool cutAtNul = false);
    // Reads the plan file at path into plans (none when it is missing) and
    // remembers it as Loaded does, keeping the bytes read rather than a copy
    // of the lines. Throws FileOpenError as LoadPlanFile does, remembering
    // nothing.
    void Load(const std::string& path, StringList& plans);
    // The same without making the lines: the bytes read (empty for a
    // missing file), kept by the record, which the caller splits
    // (SplitLines) into the plans. Valid until the record next reads, saves
    // or is replaced, none of which may happen while the caller uses them.
    std::string_view LoadText(const std::string& path);
    // The plan file was written with lines.
    void Saved(const std::vector<std::string>& lines);
    // The same with the stamp the save gave for its own file.
    void Saved(const std::vector<std::string>& lines, const FileStamp& written);
    // True once Loaded has run: only then is there anything to compare with.
    bool Known() const { return path_.has_value(); }
    // The file the plans are read from and saved to; empty before Loaded.
    const std::string& Path() const;

    // A step of the watch, for a timer: true when the file's stamp (or the
    // name the folder holds it under) differs from the one last seen by this
    // record and has held still since the previous call, so a file still
    // being written is not read half-way.
    bool ChangedAndSettled();
    // True when the file is missing, is as last read or written, is another
    // file than that (a new one renamed over it: complete once it is there),
    // or has been seen unchanged by the calls of this record for
    // kPlanSettleTime: it may be read and saved over. A caller waiting for
    // it calls it repeatedly.
    bool HeldStill();
    // True when the folder holds the file as last read or written (or
    // still none): the plans in memory are then what it holds.
    bool AsLastSeen() const;
    // True when the file (and the name it goes by) is as last read or
    // written: a watch woken by change notifications may sleep again.
    bool UpToDate() const;

    // Reads the file; when its lines differ from the remembered ones, plans
    // becomes MergePlanLines(disk, remembered, plans) and the disk's lines
    // are remembered. When the folder now holds the plan file under another
    // name (Plan.txt deleted and PLAN.TXT written, or a Plan.txt beside the
    // PLAN.TXT read), that file is the plan file from now on, and as it did
    // not start from the remembered lines, plans becomes AddMissingLines.
    // Returns whether plans changed. A missing file (or a folder of that
    // name) changes nothing: a file that vanishes is not an empty plan list.
    // One that cannot be read throws FileOpenError and changes nothing; with
    // again false, only the first time for the file as it stands (its
    // stamp), so a watch does not report the same refusal on every step.
    bool TakeInChangesOnDisk(StringList& plans, bool again = true);

    // TakeInChangesOnDisk in three steps, the middle one for another
    // thread: BeginRead (the owner's thread) takes the remembered lines out
    // of the record, so nothing else may use the record until FinishRead
    // gives them back with the result (or AbandonRead, as they were).
    // FinishRead returns and throws as TakeInChangesOnDisk; plans must be
    // as they were at BeginRead.
    PlanRead BeginRead(const StringList& plans);
    bool FinishRead(PlanRead&& read, StringList& plans, bool again);
    void AbandonRead(PlanRead&& read);

    // The save as a compare-and-swap: takes in what is on disk, sorts plans,
    // drops the old ones (PurgeOldPlans) and writes them only while the file
    // is still what was merged with; when it moved meanwhile, the same again
    // (a few times). False when it kept moving: plans hold the merge, and
    // nothing is written. onDamaged gets the path of a file kept beside
    // (KeepDamagedCopy) before it is written over. Throws as
    // TakeInChangesOnDisk (again as there: false, and nothing written, for a
    // refusal already thrown) and SaveFileIfUnchanged do.
    template <typename OnDamaged>
    bool Save(StringList& plans, std::int16_t keepDays, OnDamaged&& onDamaged, bool again = true) {
        for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
            if (!TakeInBeforeSave(plans, again)) return false;
            if (const auto copy = KeepDamagedCopy()) onDamaged(*copy);
            if (TryWrite(plans, keepDays, attempt + 1 == kSaveAttempts)) return true;
        }
        return false;
    }

    // The version a file-sync tool's conflict copy of the plan file most
    // likely started from, among the last few versions read or written
    // (small files only): the one closest to the copy, and no farther from
    // it than the file's lines as last read, which are never the base (both
    // sides of a conflict changed it), nor the copy's own lines. None when no
    // such version is known.
    std::optional<std::vector<std::string>> ConflictBase(const std::vector<std::string>& copy) const;

    // Before a save: when the file as last read held a NUL, its bytes are
    // kept beside it (KeepDamagedCopy) and the copy's path comes back, once.
    std::optional<std::string> KeepDamagedCopy();

    // The last step of a save, for a writer that keeps its own order (Brimsel
    // neither sorts nor purges): writes lines as they are while the file is
    // still as last read or written. False when it moved meanwhile: take in
    // the changes and try again. Throws as SaveFileIfUnchanged does.
    bool WriteIfUnchanged(const std::vector<std::string>& lines);

private:
    static constexpr int kSaveAttempts = 20;
    // What TakeInChangesOnDisk does, throwing every refusal and marking none
    // as reported.
    bool ReadAndMerge(StringList& plans);
    // TakeInChangesOnDisk for a save: a read refused while another save
    // holds the file (its lock) is tried again a few times first. False for
    // a refusal not to be reported again.
    bool TakeInBeforeSave(StringList& plans, bool again);
    // The file is as last read or written (same name and stamp), nothing was
    // refused since and no writer holds it.
    bool UnchangedSinceKnown() const;
    // Remembers bytes as a version the file held (see ConflictBase).
    void KeepVersion(const std::string& bytes);
    // Loaded and Saved with the file's bytes.
    void Remember(const std::string& path, std::string bytes, bool cutAtNul);
    void SavedBytes(std::string bytes, const FileStamp& written);
    static constexpr std::size_t kVersionsKept = 6;
    static constexpr std::size_t kVersionBytes = 1 << 20;
    // Sorts, purges and writes when the file's stamp is still stamp_. A
    // write refused while another save holds the file is false (try again)
    // unless last.
    bool TryWrite(StringList& plans, std::int16_t keepDays, bool last);
    // The plan file as the folder names it now.
    std::string PathOnDisk() const;
    // Its stamp, marked as changed when the folder names it otherwise.
    FileStamp StampOnDisk() const;

    std::optional<std::string> path_;
    bool damaged_ = false;
    // The file's bytes as last read or written, split into lines only when
    // a merge needs them: a million lines held once, in the plans, and the
    // file once, in one block.
    std::string bytes_;
    std::vector<std::string> versions_;  // bytes, oldest first
    FileStamp stamp_;
    std::optional<FileStamp> settling_;
    // The stamp HeldStill last saw the file with, and since when.
    std::optional<FileStamp> watched_;
    std::chrono::steady_clock::time_point watchedSince_;
    // The stamp of the file as it was when it last could not be read, and
    // when that was last reported (thrown to the caller).
    std::optional<FileStamp> refused_, reported_;
};

}  // namespace zv
