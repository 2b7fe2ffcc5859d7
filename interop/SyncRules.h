#pragma once
// One round of two-way sync decided without the network: Plan.txt's plan
// lines and the server's changes, each against the status the last round
// left, give the edits to Plan.txt and the requests to the server.
//
// The rules: new on one side is created on the other; deleted on one side
// and unchanged on the other is deleted; changed on one side is changed on
// the other; changed on both sides keeps both (the server's as a plan line
// of its own). A server event Korvel has not seen yet that holds the same
// day and text as a plan not yet synced is that plan, so a first sync with
// plans on both sides doubles nothing, nor does a round after a crash.

#include <cstdint>
#include <string>
#include <vector>

#include "interop/SyncStatus.h"
#include "platform/texts/DateTime.h"

namespace zv {

// A server event read since the status: new, or at another version.
struct RemoteEvent {
    std::string Href, Etag, Uid;
    std::vector<std::string> Lines;  // the plan lines it gives
    bool Partial = false;            // as in SyncItem
    std::int64_t CutAt = 0;
    // At the version the status holds, read again because the days taken
    // have moved past its CutAt: only the lines after that are new.
    bool SameVersion = false;
};

struct RemoteChanges {
    std::vector<RemoteEvent> Changed;
    std::vector<std::string> Deleted;  // hrefs the server no longer holds
};

enum class SyncOpKind {
    Create,  // PUT If-None-Match: * of Line as a new event
    Update,  // PUT If-Match: Etag of Line over the event at Href
    // DELETE If-Match: Etag. With Removed (a server event of several
    // lines, every one of them deleted in Plan.txt): read first, and
    // deleted only if those were all it held; else an EXDATE for each.
    Delete,
    // A server event of several lines lost some (Removed) or had some
    // rewritten (Rewritten: old line, new line) in Plan.txt; it keeps its
    // form on the server: an EXDATE, an overridden occurrence, a shorter
    // span.
    EditOccurrences,
};

struct SyncOp {
    SyncOpKind Kind = SyncOpKind::Create;
    std::string Href, Etag, Uid;
    std::string Line;  // Create, Update
    std::vector<std::string> Removed;
    std::vector<std::pair<std::string, std::string>> Rewritten;
    std::vector<std::string> Lines;  // what the event stands for once the request is done
};

struct SyncPlan {
    std::vector<std::string> RemoveLocal;  // lines to take out of Plan.txt (as a multiset)
    std::vector<std::string> AddLocal;     // lines to put in
    std::vector<SyncOp> Ops;
    // The status once the edits to Plan.txt are saved; each op done then
    // updates it (an op not done leaves its item as it was, so the next
    // round sees the same difference again).
    SyncStatus Next;
    std::int64_t Synced = 0;           // items of the old status that stood for plans
    std::int64_t LocalDeletions = 0;   // deletions the server would get
    std::int64_t RemoteDeletions = 0;  // deletions Plan.txt would get
    // The round would delete too much at once to be believed: more than half
    // of the synced plans on one side (at least kMassDeletionFloor of them),
    // or anything at all because Plan.txt holds no plan. Nothing of it is
    // applied until the user agrees.
    bool NeedsConfirmation = false;
};

inline constexpr std::int64_t kMassDeletionFloor = 3;

// localLines: Plan.txt's lines (those that are no plan are passed over).
// keepFrom: the first day Plan.txt keeps; a synced plan before it that left
// Plan.txt was purged by a save, not deleted, and stays on the server.
SyncPlan PlanSyncRound(const std::vector<std::string>& localLines, const SyncStatus& status,
                       const RemoteChanges& remote, TDateTime keepFrom, bool allowMassDeletion);

// The day of a plan line (its first field), or -1.
std::int64_t PlanLineDay(std::string_view line);

}  // namespace zv
