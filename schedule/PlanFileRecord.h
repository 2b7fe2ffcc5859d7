#pragma once
// Korvel is never the only writer of Plan.txt: a second copy, Brimsel, an
// editor or a file-sync tool may change it at any time. The record keeps what
// the file held when Korvel last read or wrote it, so that what others wrote
// since is taken in rather than written over.

#include <optional>
#include <string>
#include <vector>

#include "platform/texts/Files.h"
#include "platform/texts/StringList.h"

namespace zv {

// Lines as byte strings counted as a multiset: disk, minus the lines that
// were in base but are no longer in mine, plus the lines mine has beyond
// base. The lines of disk keep their order; the added ones follow.
std::vector<std::string> MergePlanLines(const std::vector<std::string>& disk, const std::vector<std::string>& base,
                                        const std::vector<std::string>& mine);

class PlanFileRecord {
public:
    // Nothing known yet: the file is neither read nor written.
    PlanFileRecord() = default;

    // The plan file at path was read into lines (or is missing: lines
    // empty); cutAtNul: its reading left bytes out after a NUL.
    void Loaded(const std::string& path, const std::vector<std::string>& lines, bool cutAtNul = false);
    // The plan file was written with lines.
    void Saved(const std::vector<std::string>& lines);
    // True once Loaded has run: only then is there anything to compare with.
    bool Known() const { return path_.has_value(); }

    // A step of the watch, for a timer: true when the file's stamp differs
    // from the one last seen by this record and has held still since the
    // previous call, so a file still being written is not read half-way.
    bool ChangedAndSettled();

    // Reads the file; when its lines differ from the remembered ones, plans
    // becomes MergePlanLines(disk, remembered, plans) and the disk's lines
    // are remembered. Returns whether plans changed. A missing file (or a
    // folder of that name) changes nothing: a file that vanishes is not an
    // empty plan list. One that cannot be read throws FileOpenError and
    // changes nothing.
    bool TakeInChangesOnDisk(StringList& plans);

    // Before a save: when the file as last read held a NUL, its bytes are
    // kept beside it (KeepDamagedCopy) and the copy's path comes back, once.
    std::optional<std::string> KeepDamagedCopy();

private:
    std::optional<std::string> path_;
    bool damaged_ = false;
    std::vector<std::string> lines_;
    FileStamp stamp_;
    std::optional<FileStamp> settling_;
};

}  // namespace zv
