#pragma once
// The [Sync] section of Korvel.ini, beside Option.dat: what the old program
// never had goes there, never into Option.dat. No Url: no sync, no network.
// The password is never here: it lives in the desktop's secret service.

#include <QString>

#include <string>

namespace zv {

inline constexpr const char* kKorvelIniName = "Korvel.ini";

struct SyncSettings {
    QString Url;  // a server, a principal or a calendar collection
    QString User;
    QString Calendar;  // a display name or a path; empty: the first calendar of events
    int IntervalSeconds = kDefaultInterval;
    // The user agreed to plain HTTP to a server that is not this machine.
    bool PlainHttpAllowed = false;

    static constexpr int kDefaultInterval = 300;
    static constexpr int kMinInterval = 10;
    bool Enabled() const { return !Url.trimmed().isEmpty(); }
};

// baseDir with its trailing "/". A missing file or section gives the
// defaults; an interval below the least is read as the least.
SyncSettings ReadSyncSettings(const std::string& baseDir);
// Writes the section, keeping every other section of the file.
void WriteSyncSettings(const std::string& baseDir, const SyncSettings& settings);

}  // namespace zv
