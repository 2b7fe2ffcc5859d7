#pragma once
// Whole-file saves that never leave a half-written file: the content goes to
// a temporary file in the same folder, is flushed to disk and renamed over
// the old file, keeping its permissions.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/texts/Files.h"

namespace zv {

// Throws FileCreateError(path) when the file cannot be opened for writing in
// place (read-only file, unwritable folder, a directory of that name), and
// StreamWriteError when writing, flushing or renaming fails.
//
// Details that callers and readers of the folder may rely on:
// - A symbolic link is followed: the file it points to is replaced, the link
//   stays. A dangling link is followed too: its target is created, or the
//   save fails with FileCreateError; the link itself is never replaced.
// - Two cases are rewritten in place instead (the content written over the
//   file itself, then cut to length and flushed): a file with more than one
//   hard link, which must stay the one file all its names share, and a
//   writable file in a folder that refuses the temporary file. The whole new
//   content is first saved under StateFolder() ("rewrite-DEV-INODE") and
//   dropped once the file is flushed, so a kill half-way leaves a copy that
//   TakeBackInterruptedRewrite puts in place; a state folder that cannot be
//   made refuses the save with FileCreateError. A failure part-way puts the
//   old bytes back as far as the disk allows and throws StreamWriteError.
// - The existing file is locked exclusively (flock) for the save, so a save
//   is refused while another program reads or saves it, and ReadWholeFile
//   refuses to read it half-way through a save.
// - The temporary file is named "." + name + "." + six characters + ".tmp"
//   beside the file (".Plan.txt.a8Zq0b.tmp"). Nothing ever reads such a
//   file; one left behind by a killed save is removed by a later save of the
//   same file once it is older than a minute and no longer in use.
// - A new file gets the permissions a plain create would give (0666 less the
//   umask); an existing file keeps its permission bits and, where allowed,
//   its owner and group.
void SaveFileAtomically(const std::string& path, std::string_view content);

// The same save as a compare-and-swap: only while the file's stamp (StampOf,
// a missing file included) is still expected, looked at just before the
// rename or the in-place write. False, with the file untouched, when it
// moved on: the caller reads it again, merges and tries anew.
bool SaveFileIfUnchanged(const std::string& path, std::string_view content, const FileStamp& expected);

// At start, before the file is read: an in-place rewrite of path that was
// killed half-way left the whole new content in the state folder; it is
// written over the file and the copy dropped. True when that happened.
// Throws StreamWriteError when the file cannot be written (the copy stays).
bool TakeBackInterruptedRewrite(const std::string& path);

// The content is written in pieces of at most this many bytes (one write
// call each), which is what FileFaults::write counts.
inline constexpr std::size_t kSaveChunkBytes = 64 * 1024;

// Fault injection for the failure paths of a save, for tests (and for tests
// of callers that must survive a failed save). Each hook, when set, runs just
// before the system call it is named after and returns 0 to let the call run,
// or an errno value (ENOSPC, EIO, EACCES...) to make the call fail with it.
struct FileFaults {
    // Opening the existing file for writing in place (the refusal check).
    std::function<int(const std::string& path)> openInPlace{};
    // Creating the temporary file.
    std::function<int(const std::string& tempPath)> createTemp{};
    // Each write of a piece of the content, numbered from 1 within a save.
    std::function<int(int writeNumber)> write{};
    // Flushing the temporary file to disk.
    std::function<int()> fsync{};
    // Renaming the temporary file over the target.
    std::function<int()> rename{};
    // Just before the last look at the target's stamp (before the rename or
    // the in-place write): a test changes the file here as another program
    // would, or fails the save.
    std::function<int()> beforeCommit{};
};

// Installs faults for every later save in the process (all threads);
// FileFaults{} removes them.
void SetFileFaultsForTesting(FileFaults faults);

// Installs faults for the lifetime of a scope and removes them at its end.
class ScopedFileFaults {
public:
    explicit ScopedFileFaults(FileFaults faults) { SetFileFaultsForTesting(std::move(faults)); }
    ~ScopedFileFaults() { SetFileFaultsForTesting({}); }
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;
};

}  // namespace zv
