#pragma once
// What the last sync left agreed between Plan.txt and one calendar on a
// CalDAV server: for each event, where it lives, its version and the plan
// lines it stands for. Kept beside Plan.txt as Korvel.sync.

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

inline constexpr const char* kSyncStatusFileName = "Korvel.sync";

struct SyncItem {
    std::string Href;  // the event's path on the server, as it names it
    std::string Etag;  // its version when last seen; empty: not known
    std::string Uid;
    // The plan lines (code page 932) it gave or was made from; empty for an
    // event that gives none (a task, a day long gone), which is then never
    // taken as deleted in Plan.txt.
    std::vector<std::string> Lines;
    // The event holds more than Lines: a rule that repeats, days before the
    // first day kept or after the days taken. A deletion or rewrite in
    // Korvel then touches only its own occurrences.
    bool Partial = false;
    // The last day taken when its occurrences were read, if it has some
    // after it; 0 if not. Once the days taken reach past it the event is
    // read again, or what comes into them would never reach Plan.txt.
    std::int64_t CutAt = 0;
};

struct SyncStatus {
    std::string Collection;  // the calendar's URL; another one means a fresh start
    std::string Token;       // the server's sync-token after the last listing
    std::vector<SyncItem> Items;
};

// The status in baseDir (with its trailing "/"); an empty one when there is
// none, or when the file is not one Korvel wrote (then the next round
// matches by content, which never doubles a plan).
SyncStatus LoadSyncStatus(const std::string& baseDir);
// Written whole and renamed over the old file.
void SaveSyncStatus(const std::string& baseDir, const SyncStatus& status);

// The form on disk, for the two above and their tests.
std::string SyncStatusBytes(const SyncStatus& status);
bool ParseSyncStatus(const std::string& bytes, SyncStatus& status);

}  // namespace zv
