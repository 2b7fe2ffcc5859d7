#include "interop/SyncRound.h"

#include <QUuid>

#include <unordered_map>

#include "interop/EventPlans.h"
#include "interop/OccurrenceEdits.h"
#include "interop/PlanEvents.h"
#include "interop/PlanFolderTransfer.h"
#include "platform/texts/AtomicFile.h"
#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"
#include "schedule/PlanFile.h"

namespace zv {
namespace {

const QByteArray kSyncCollection =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>%1</d:sync-token><d:sync-level>1</d:sync-level>"
    "<d:prop><d:getetag/></d:prop></d:sync-collection>";
const QByteArray kEtagListing =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>";

QByteArray Multiget(const std::vector<QString>& hrefs, std::size_t from, std::size_t count) {
    QByteArray body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
    for (std::size_t i = from; i < from + count && i < hrefs.size(); ++i)
        body += "<d:href>" + hrefs[i].toHtmlEscaped().toUtf8() + "</d:href>";
    return body + "</c:calendar-multiget>";
}

QString PathOf(const QString& href) { return QUrl(href).path(QUrl::FullyEncoded); }

bool IsSuccess(int status) { return status >= 200 && status < 300; }

// What a request that found the event moved comes to: read again next round.
DavReply Moved() {
    DavReply reply;
    reply.Status = 412;
    return reply;
}

}  // namespace

std::string EventUidOf(const std::string& body) {
    std::size_t at = 0;
    while ((at = body.find("UID:", at)) != std::string::npos) {
        if (at == 0 || body[at - 1] == '\n') break;
        at += 4;
    }
    if (at == std::string::npos) return {};
    std::string uid;
    for (std::size_t i = at + 4; i < body.size(); ++i) {
        if (body[i] == '\r') continue;
        if (body[i] == '\n') {
            if (i + 1 < body.size() && (body[i + 1] == ' ' || body[i + 1] == '\t')) {
                ++i;
                continue;
            }
            break;
        }
        uid += body[i];
    }
    return uid;
}

SyncRound::SyncRound(DavClient& client, SyncTarget target, QObject* parent)
    : QObject(parent), client_(client), target_(std::move(target)) {}

QUrl SyncRound::UrlOf(const QString& href) const { return target_.Calendar.resolved(QUrl(href)); }

void SyncRound::Start(Finished finished) {
    finished_ = std::move(finished);
    status_ = LoadSyncStatus(target_.BaseDir);
    const std::string collection = target_.Calendar.toString().toStdString();
    if (status_.Collection != collection) status_ = SyncStatus{collection, {}, {}};
    keepDays_ = KeepDaysOf(target_.BaseDir);
    try {
        const std::string path = PlanFilePath(target_.BaseDir);
        TakeBackInterruptedRewrite(path);
        StringList plans;
        LoadPlanFile(path, plans);
        localLines_ = plans.Items();
    } catch (const PlatformError& error) {
        // An unreadable Plan.txt says nothing about what the user deleted.
        Fail(SyncOutcome::Result::Failed, QString::fromStdString(error.what()));
        return;
    }
    ListChanges(!status_.Token.empty());
}

void SyncRound::ListChanges(bool withToken) {
    const QString token = withToken ? QString::fromStdString(status_.Token) : QString();
    QByteArray body = kSyncCollection;
    body.replace("%1", token.toHtmlEscaped().toUtf8());
    client_.Send("REPORT", target_.Calendar, {{"Depth", "1"}}, body, [this, withToken](const DavReply& reply) {
        Multistatus listing;
        if (reply.Status == 207 && ParseMultistatus(reply.Body, listing)) {
            token_ = listing.SyncToken;
            TakeListing(listing, withToken);
            return;
        }
        if (reply.NetworkFailed || reply.NeedsPassword || reply.Status >= 500) return Fail(reply);
        // The token is no longer valid (403/409 valid-sync-token) or the
        // server has no sync-collection: the whole listing instead.
        if (withToken) return ListChanges(false);
        ListAll();
    });
}

void SyncRound::ListAll() {
    client_.Send("PROPFIND", target_.Calendar, {{"Depth", "1"}}, kEtagListing, [this](const DavReply& reply) {
        Multistatus listing;
        if (reply.Status != 207 || !ParseMultistatus(reply.Body, listing)) return Fail(reply);
        token_.clear();
        TakeListing(listing, false);
    });
}

void SyncRound::TakeListing(const Multistatus& listing, bool delta) {
    std::unordered_map<std::string, const SyncItem*> known;
    for (const SyncItem& item : status_.Items) known[item.Href] = &item;
    const QString self = target_.Calendar.path(QUrl::FullyEncoded);
    std::unordered_map<std::string, bool> listed;
    const auto last = static_cast<std::int64_t>(PlanWindow{Today(), keepDays_}.Last());
    // Unchanged series whose days taken ended before today's do: read again
    // for what came into them. A delta listing names none of them.
    for (const SyncItem& item : status_.Items) {
        if (item.CutAt == 0 || item.CutAt >= last) continue;
        toFetch_.push_back(QString::fromStdString(item.Href));
        rereads_[item.Href] = item.Etag;
    }
    for (const DavResponse& response : listing.Responses) {
        const QString href = PathOf(response.Href);
        if (href == self || href.endsWith('/')) continue;
        const std::string key = href.toStdString();
        if (response.Status == 404) {
            if (known.count(key)) remote_.Deleted.push_back(key);
            continue;
        }
        const auto etag = response.Found.find(kDav + "getetag");
        if (etag == response.Found.end()) continue;
        listed[key] = true;
        const auto item = known.find(key);
        if ((item == known.end() || item->second->Etag != etag->second.Text.toStdString()) && !rereads_.count(key))
            toFetch_.push_back(href);
    }
    if (!delta) {
        for (const SyncItem& item : status_.Items)
            if (!listed.count(item.Href)) remote_.Deleted.push_back(item.Href);
    }
    FetchNext();
}

void SyncRound::FetchNext() {
    if (fetched_ >= toFetch_.size()) return Decide();
    const std::size_t from = fetched_;
    const std::size_t count = std::min<std::size_t>(kMultigetBatch, toFetch_.size() - from);
    client_.Send("REPORT", target_.Calendar, {{"Depth", "1"}}, Multiget(toFetch_, from, count),
                 [this, count](const DavReply& reply) {
                     Multistatus bodies;
                     if (reply.Status != 207 || !ParseMultistatus(reply.Body, bodies)) return Fail(reply);
                     const PlanWindow window{Today(), keepDays_};
                     for (const DavResponse& response : bodies.Responses) {
                         const auto data = response.Found.find(kCalDav + "calendar-data");
                         const auto etag = response.Found.find(kDav + "getetag");
                         if (data == response.Found.end() || etag == response.Found.end()) continue;
                         RemoteEvent event;
                         event.Href = PathOf(response.Href).toStdString();
                         event.Etag = etag->second.Text.toStdString();
                         const std::string body = data->second.Text.toStdString();
                         event.Uid = EventUidOf(body);
                         try {
                             event.Lines = ReadEventPlans(body, event.Href, window).Lines;
                             const EventReach reach = ReachOf(body, event.Lines, window);
                             event.Partial = reach.Partial;
                             event.CutAt = reach.CutAt;
                         } catch (const IcsFileError&) {
                             // Kept in the status with no lines: never touched.
                         }
                         const auto reread = rereads_.find(event.Href);
                         event.SameVersion = reread != rereads_.end() && reread->second == event.Etag;
                         remote_.Changed.push_back(std::move(event));
                     }
                     fetched_ += count;
                     FetchNext();
                 });
}

void SyncRound::Decide() {
    const TDateTime keepFrom = PlanWindow{Today(), keepDays_}.First();
    plan_ = PlanSyncRound(localLines_, status_, remote_, keepFrom, target_.AllowMassDeletion);
    outcome_.LocalDeletions = plan_.LocalDeletions;
    outcome_.RemoteDeletions = plan_.RemoteDeletions;
    if (plan_.NeedsConfirmation) {
        plan_.Next = SyncStatus{};  // nothing decided is kept: the status stays as it was
        return Fail(SyncOutcome::Result::NeedsConfirmation,
                    QStringLiteral("一度に多くの予定が消えるため同期を止めました（こちらで %1 件、サーバーで %2 件）。"
                                   "確かめてから「今すぐ同期」で続けてください。")
                        .arg(plan_.LocalDeletions)
                        .arg(plan_.RemoteDeletions));
    }
    plan_.Next.Token = token_.toStdString();
    try {
        if (!plan_.RemoveLocal.empty() || !plan_.AddLocal.empty()) {
            ChangeFolderPlans(target_.BaseDir, localLines_, plan_.RemoveLocal, plan_.AddLocal);
            outcome_.LocalChanges = static_cast<std::int64_t>(plan_.RemoveLocal.size() + plan_.AddLocal.size());
        }
        SaveSyncStatus(target_.BaseDir, plan_.Next);
    } catch (const PlatformError& error) {
        return Fail(SyncOutcome::Result::Failed, QString::fromStdString(error.what()));
    }
    SendNext();
}

void SyncRound::SendNext() {
    while (!stopping_ && inFlight_ < kParallel && nextOp_ < plan_.Ops.size()) {
        const std::size_t index = nextOp_++;
        SyncOp& op = plan_.Ops[index];
        ++inFlight_;
        switch (op.Kind) {
            case SyncOpKind::Create: {
                const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
                op.Uid = name.toStdString() + "@korvel.zelvanto";
                op.Href = (target_.Calendar.path(QUrl::FullyEncoded) + name + ".ics").toStdString();
                Put(index, UrlOf(QString::fromStdString(op.Href)), "If-None-Match", "*",
                    PlanEventCalendar(op.Line, op.Uid).value_or(std::string()));
                break;
            }
            case SyncOpKind::Update:
                Put(index, UrlOf(QString::fromStdString(op.Href)), "If-Match", QByteArray::fromStdString(op.Etag),
                    PlanEventCalendar(op.Line, op.Uid).value_or(std::string()));
                break;
            case SyncOpKind::Delete:
                if (!op.Removed.empty()) {
                    client_.Send("GET", UrlOf(QString::fromStdString(op.Href)), {}, {},
                                 [this, index](const DavReply& reply) { DeleteOccurrences(index, reply); });
                    break;
                }
                client_.Send("DELETE", UrlOf(QString::fromStdString(op.Href)),
                             {{"If-Match", QByteArray::fromStdString(op.Etag)}}, {},
                             [this, index](const DavReply& reply) { OpDone(index, reply); });
                break;
            case SyncOpKind::EditOccurrences:
                client_.Send("GET", UrlOf(QString::fromStdString(op.Href)), {}, {},
                             [this, index](const DavReply& reply) { EditOccurrences(index, reply); });
                break;
        }
    }
    if (inFlight_ == 0 && (stopping_ || nextOp_ >= plan_.Ops.size())) Finish();
}

void SyncRound::Put(std::size_t index, const QUrl& url, const QByteArray& condition, const QByteArray& value,
                    const std::string& body) {
    client_.Send("PUT", url, {{condition, value}, {"Content-Type", "text/calendar; charset=utf-8"}},
                 QByteArray::fromStdString(body), [this, index](const DavReply& reply) { OpDone(index, reply); });
}

void SyncRound::EditOccurrences(std::size_t index, const DavReply& reply) {
    SyncOp& op = plan_.Ops[index];
    if (!IsSuccess(reply.Status) || reply.Etag.toStdString() != op.Etag) {
        // Moved since the listing: the next round reads it again.
        if (IsSuccess(reply.Status) || reply.Status == 404) return OpDone(index, Moved());
        return OpDone(index, reply);
    }
    const std::optional<std::string> edited = EditEventOccurrences(reply.Body.toStdString(), op.Removed, op.Rewritten);
    if (!edited) {
        // No form for it on the server (a day out of the middle of a span, a
        // span's day rewritten): the event stays whole there, and the status
        // keeps every day it still holds, so that a later round deletes it
        // only once all of them are gone from Plan.txt, and shortens it once
        // the day comes to an end. A rewritten day goes up as a plan of its
        // own, or the server would never see it.
        --inFlight_;
        std::vector<std::string> rewrittenTo;
        for (const auto& change : op.Rewritten) rewrittenTo.push_back(change.second);
        for (const std::string& line : rewrittenTo) {
            SyncOp create;
            create.Kind = SyncOpKind::Create;
            create.Line = line;
            create.Lines = {line};
            plan_.Ops.push_back(std::move(create));
        }
        return SendNext();
    }
    Put(index, UrlOf(QString::fromStdString(op.Href)), "If-Match", QByteArray::fromStdString(op.Etag), *edited);
}

void SyncRound::DeleteOccurrences(std::size_t index, const DavReply& reply) {
    SyncOp& op = plan_.Ops[index];
    if (IsSuccess(reply.Status) && reply.Etag.toStdString() == op.Etag &&
        EventIsOnly(reply.Body.toStdString(), op.Removed)) {
        client_.Send("DELETE", UrlOf(QString::fromStdString(op.Href)),
                     {{"If-Match", QByteArray::fromStdString(op.Etag)}}, {},
                     [this, index](const DavReply& done) { OpDone(index, done); });
        return;
    }
    // It holds more than Plan.txt had (a rule without end, days before the
    // first day kept): only the deleted days leave it, and the status keeps
    // it as an event that gives no plan (but those that came into the days
    // taken this round).
    op.Kind = SyncOpKind::EditOccurrences;
    EditOccurrences(index, reply);
}

void SyncRound::OpDone(std::size_t index, const DavReply& reply) {
    --inFlight_;
    const SyncOp& op = plan_.Ops[index];
    std::vector<SyncItem>& items = plan_.Next.Items;
    const auto item = std::find_if(items.begin(), items.end(), [&](const SyncItem& i) { return i.Href == op.Href; });
    if (IsSuccess(reply.Status) || (op.Kind == SyncOpKind::Delete && reply.Status == 404)) {
        ++outcome_.Sent;
        if (op.Kind == SyncOpKind::Delete) {
            if (item != items.end()) items.erase(item);
        } else if (item != items.end()) {
            item->Etag = reply.Etag.toStdString();
            item->Lines = op.Lines;
        } else {
            items.push_back(SyncItem{op.Href, reply.Etag.toStdString(), op.Uid, op.Lines});
        }
    } else if (reply.Status == 412) {
        // The server holds something newer: read and merged next round,
        // from the whole listing, as a token's changes would not name it.
        ++outcome_.Refused;
        plan_.Next.Token.clear();
    } else {
        stopping_ = true;
        if (outcome_.Kind == SyncOutcome::Result::Done) {
            Fail(reply);
            return;
        }
    }
    if (++sinceSave_ >= kSaveEvery) {
        sinceSave_ = 0;
        try {
            SaveSyncStatus(target_.BaseDir, plan_.Next);
        } catch (const PlatformError&) {
        }
    }
    SendNext();
}

void SyncRound::Fail(const DavReply& reply) {
    if (reply.NeedsPassword)
        return Fail(SyncOutcome::Result::NeedsPassword, QStringLiteral("パスワードを入力してください。"));
    if (reply.NetworkFailed)
        return Fail(SyncOutcome::Result::Failed,
                    QStringLiteral("サーバーに接続できません（%1）。").arg(reply.ErrorText));
    Fail(SyncOutcome::Result::Failed, QStringLiteral("サーバーが %1 を返しました。").arg(reply.Status));
}

void SyncRound::Fail(SyncOutcome::Result kind, const QString& message) {
    if (outcome_.Kind == SyncOutcome::Result::Done) {
        outcome_.Kind = kind;
        outcome_.Message = message;
    }
    stopping_ = true;
    // Before the edits were decided nothing was written; after, the status
    // keeps what the server took so far.
    if (inFlight_ == 0) Finish();
}

void SyncRound::Finish() {
    if (finishedOnce_) return;
    finishedOnce_ = true;
    if (!plan_.Next.Collection.empty()) {
        try {
            SaveSyncStatus(target_.BaseDir, plan_.Next);
        } catch (const PlatformError&) {
        }
    }
    if (finished_) finished_(outcome_);
}

}  // namespace zv
