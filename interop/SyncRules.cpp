#include "interop/SyncRules.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "interop/PlanEvents.h"

namespace zv {
namespace {

// Day and text: the lead days are left out, as a phone may well give an
// event another reminder without it becoming another plan.
std::string ContentKey(std::string_view line) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) return std::string(line);
    return std::string(line.substr(0, first + 1)) + std::string(line.substr(second + 1));
}

// The plan lines not yet accounted for, in Plan.txt's order; a line is
// claimed once per copy.
class LinePool {
public:
    explicit LinePool(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (!IsPlanEventLine(line)) continue;
            order_.push_back(line);
            taken_.push_back(false);
            byLine_[line].push_back(order_.size() - 1);
            byKey_[ContentKey(line)].push_back(order_.size() - 1);
        }
    }
    bool Empty() const { return order_.empty(); }
    bool Claim(const std::string& line) { return ClaimFrom(byLine_, line).has_value(); }
    // A free line of the same day and text; its bytes come back.
    std::optional<std::string> ClaimSameContent(const std::string& line) {
        const std::optional<std::size_t> at = ClaimFrom(byKey_, ContentKey(line));
        if (!at) return std::nullopt;
        return order_[*at];
    }
    // The one free line of day, when there is just one and it suits.
    template <typename Suits>
    std::optional<std::string> ClaimOnlyOfDay(std::int64_t day, Suits suits) {
        std::optional<std::size_t> only;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            if (taken_[i] || PlanLineDay(order_[i]) != day) continue;
            if (only) return std::nullopt;
            only = i;
        }
        if (!only || !suits(order_[*only])) return std::nullopt;
        Take(*only);
        return order_[*only];
    }
    std::vector<std::string> Free() const {
        std::vector<std::string> free;
        for (std::size_t i = 0; i < order_.size(); ++i)
            if (!taken_[i]) free.push_back(order_[i]);
        return free;
    }

private:
    using Index = std::unordered_map<std::string, std::vector<std::size_t>>;
    std::optional<std::size_t> ClaimFrom(Index& index, const std::string& key) {
        auto found = index.find(key);
        if (found == index.end()) return std::nullopt;
        for (std::size_t at : found->second) {
            if (!taken_[at]) {
                Take(at);
                return at;
            }
        }
        return std::nullopt;
    }
    void Take(std::size_t at) { taken_[at] = true; }

    std::vector<std::string> order_;
    std::vector<bool> taken_;
    Index byLine_, byKey_;
};

// The lead days of a plan line (its second field).
std::string_view LeadOf(std::string_view line) {
    const std::size_t first = line.find(':');
    if (first == std::string_view::npos) return {};
    const std::size_t second = line.find(':', first + 1);
    return second == std::string_view::npos ? std::string_view() : line.substr(first + 1, second - first - 1);
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

SyncOp CreateOp(const std::string& line) {
    SyncOp op;
    op.Kind = SyncOpKind::Create;
    op.Line = line;
    op.Lines = {line};
    return op;
}

}  // namespace

std::int64_t PlanLineDay(std::string_view line) {
    std::int64_t day = 0;
    std::size_t i = 0;
    for (; i < line.size() && i < 9 && line[i] >= '0' && line[i] <= '9'; ++i) day = day * 10 + (line[i] - '0');
    return i > 0 && i < line.size() && line[i] == ':' ? day : -1;
}

SyncPlan PlanSyncRound(const std::vector<std::string>& localLines, const SyncStatus& status,
                       const RemoteChanges& remote, TDateTime keepFrom, bool allowMassDeletion) {
    SyncPlan plan;
    plan.Next.Collection = status.Collection;
    plan.Next.Token = status.Token;
    LinePool pool(localLines);

    std::unordered_map<std::string, const RemoteEvent*> changed;
    std::vector<const RemoteEvent*> fresh;  // server events the status does not hold
    std::unordered_map<std::string, bool> known;
    for (const SyncItem& item : status.Items) known[item.Href] = true;
    for (const RemoteEvent& event : remote.Changed) {
        if (known.count(event.Href)) {
            changed[event.Href] = &event;
        } else {
            fresh.push_back(&event);
        }
    }
    std::unordered_map<std::string, bool> deleted;
    for (const std::string& href : remote.Deleted) deleted[href] = true;

    // Which synced items Plan.txt still holds, line by line.
    struct LocalState {
        std::vector<std::string> present, missing;
    };
    // A line of a day before the first day kept that left Plan.txt was
    // purged by a save, not deleted: the item no longer stands for it, and
    // the server keeps it as every purged plan.
    std::vector<SyncItem> items = status.Items;
    std::vector<LocalState> local(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SyncItem& item = items[i];
        if (!item.Lines.empty()) ++plan.Synced;
        std::vector<std::string> kept;
        for (const std::string& line : item.Lines) {
            if (pool.Claim(line)) {
                local[i].present.push_back(line);
            } else if (PlanLineDay(line) < keepFrom) {
                continue;
            } else {
                local[i].missing.push_back(line);
            }
            kept.push_back(line);
        }
        item.Lines = std::move(kept);
    }

    // Server events new to the status first: a plan of the same day and
    // text is the same plan (a first sync, or an event this side created
    // just before a crash).
    for (const RemoteEvent* event : fresh) {
        SyncItem item{event->Href, event->Etag, event->Uid, {}, event->Partial, event->CutAt};
        for (const std::string& line : event->Lines) {
            if (std::optional<std::string> same = pool.ClaimSameContent(line)) {
                item.Lines.push_back(*same);
            } else {
                item.Lines.push_back(line);
                plan.AddLocal.push_back(line);
            }
        }
        plan.Next.Items.push_back(std::move(item));
    }

    // A missing line with a new line of the same day is taken as rewritten
    // (the entry dialog changes a plan by taking its line out and putting
    // the new one in), but only when nothing else could pair with either:
    // the one synced line missing that day and the one new line of it, and
    // the plan kept its lead days or its text. Otherwise it is a deletion
    // and a new plan, which keeps both plans as well, only not the event.
    std::unordered_map<std::int64_t, int> missingOnDay;
    for (const LocalState& state : local)
        for (const std::string& line : state.missing) ++missingOnDay[PlanLineDay(line)];
    std::vector<std::vector<std::pair<std::string, std::string>>> rewritten(items.size());
    std::vector<std::vector<std::string>> removed(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (const std::string& line : local[i].missing) {
            const std::int64_t day = PlanLineDay(line);
            const auto suits = [&](const std::string& now) {
                return LeadOf(now) == LeadOf(line) || ContentKey(now) == ContentKey(line);
            };
            std::optional<std::string> now;
            if (missingOnDay[day] == 1) now = pool.ClaimOnlyOfDay(day, suits);
            if (now) {
                rewritten[i].emplace_back(line, *now);
            } else {
                removed[i].push_back(line);
            }
        }
    }

    for (std::size_t i = 0; i < items.size(); ++i) {
        const SyncItem& item = items[i];
        const bool remoteGone = deleted.count(item.Href) > 0;
        const auto remoteNew = changed.find(item.Href);
        const RemoteEvent* event = remoteNew == changed.end() ? nullptr : remoteNew->second;
        const bool localSame = local[i].missing.empty();
        std::vector<std::string> rewrittenTo;
        for (const auto& change : rewritten[i]) rewrittenTo.push_back(change.second);

        if (remoteGone) {
            // Deleted there: what Plan.txt still holds of it goes; what was
            // rewritten here is a new plan of its own and goes to the server.
            Append(plan.RemoveLocal, local[i].present);
            if (!local[i].present.empty()) ++plan.RemoteDeletions;
            for (const std::string& line : rewrittenTo) plan.Ops.push_back(CreateOp(line));
            continue;
        }
        SyncItem next = item;
        if (event != nullptr) {
            next.Etag = event->Etag;
            next.Partial = event->Partial;
            next.CutAt = event->CutAt;
        }
        // Unchanged there, but its days after the last read came into the
        // days taken: those are new plans (or ones already here, by content).
        std::vector<std::string> extra;
        if (event != nullptr && event->SameVersion) {
            for (const std::string& line : event->Lines) {
                if (PlanLineDay(line) <= item.CutAt) continue;
                if (std::optional<std::string> same = pool.ClaimSameContent(line)) {
                    extra.push_back(*same);
                } else {
                    extra.push_back(line);
                    plan.AddLocal.push_back(line);
                }
            }
            Append(next.Lines, extra);
            event = nullptr;
        }
        if (event != nullptr && event->Lines == item.Lines) event = nullptr;  // only its version moved
        // It stands for several occurrences, or for one of more it holds:
        // edits here keep its form on the server.
        const bool shaped = status.Items[i].Lines.size() > 1 || next.Partial;

        if (localSame) {
            if (event != nullptr) {
                Append(plan.RemoveLocal, item.Lines);
                Append(plan.AddLocal, event->Lines);
                next.Lines = event->Lines;
            }
            plan.Next.Items.push_back(std::move(next));
            continue;
        }
        if (event != nullptr) {
            // Changed there and changed or deleted here: the server's
            // version comes in, and what was rewritten here stays as a plan
            // of its own; a change wins over a deletion.
            std::vector<std::string> keep = rewrittenTo;
            Append(plan.RemoveLocal, local[i].present);
            for (const std::string& line : event->Lines) {
                auto same = std::find(keep.begin(), keep.end(), line);
                if (same != keep.end()) {
                    keep.erase(same);  // the same change on both sides
                    plan.RemoveLocal.push_back(line);
                }
                plan.AddLocal.push_back(line);
            }
            for (const std::string& line : keep) plan.Ops.push_back(CreateOp(line));
            next.Lines = event->Lines;
            plan.Next.Items.push_back(std::move(next));
            continue;
        }
        // Unchanged there, changed here.
        if (local[i].present.empty() && rewritten[i].empty()) {
            SyncOp op;
            op.Kind = SyncOpKind::Delete;
            op.Href = item.Href;
            op.Etag = next.Etag;
            op.Uid = item.Uid;
            // It may hold occurrences Plan.txt never had, or purged ones:
            // read first, and deleted whole only if it holds no more.
            if (shaped) op.Removed = item.Lines;
            op.Lines = extra;
            plan.Ops.push_back(std::move(op));
            ++plan.LocalDeletions;
            plan.Next.Items.push_back(std::move(next));
            continue;
        }
        SyncOp op;
        op.Href = item.Href;
        op.Etag = next.Etag;
        op.Uid = item.Uid;
        if (!shaped) {
            op.Kind = SyncOpKind::Update;
            op.Line = rewrittenTo.front();
            op.Lines = rewrittenTo;
        } else {
            op.Kind = SyncOpKind::EditOccurrences;
            op.Removed = removed[i];
            op.Rewritten = rewritten[i];
            op.Lines = local[i].present;
            Append(op.Lines, rewrittenTo);
            Append(op.Lines, extra);
        }
        plan.Ops.push_back(std::move(op));
        plan.Next.Items.push_back(std::move(next));
    }

    for (const std::string& line : pool.Free()) plan.Ops.push_back(CreateOp(line));

    const auto tooMany = [&](std::int64_t deletions) {
        return deletions >= kMassDeletionFloor && deletions * 2 > plan.Synced;
    };
    bool noPlans = true;
    for (const std::string& line : localLines) noPlans = noPlans && !IsPlanEventLine(line);
    plan.NeedsConfirmation = !allowMassDeletion && (tooMany(plan.LocalDeletions) || tooMany(plan.RemoteDeletions) ||
                                                    (noPlans && plan.LocalDeletions > 0));
    return plan;
}

}  // namespace zv
