#pragma once
// One round of sync between a base folder's Plan.txt and one calendar
// collection: list the server's changes, read what changed, decide by the
// rules, save Plan.txt the way every save goes, then write to the server.
// Asynchronous: Start returns at once and finished runs from the event loop.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <unordered_map>

#include "interop/DavClient.h"
#include "interop/SyncRules.h"
#include "interop/SyncStatus.h"

namespace zv {

struct SyncTarget {
    std::string BaseDir;  // with its trailing "/"
    QUrl Calendar;        // the collection, ending in "/"
    // The user agreed to a round that deletes more than the guards let by.
    bool AllowMassDeletion = false;
};

struct SyncOutcome {
    enum class Result { Done, Failed, NeedsPassword, NeedsConfirmation };
    Result Kind = Result::Done;
    QString Message;                // for the user, in Japanese; empty when all went well
    std::int64_t Sent = 0;          // creations, updates and deletions the server took
    std::int64_t Refused = 0;       // requests answered 412: the server moved; read again next round
    std::int64_t LocalChanges = 0;  // lines added to or taken out of Plan.txt
    std::int64_t LocalDeletions = 0, RemoteDeletions = 0;  // for the question when NeedsConfirmation
};

class SyncRound : public QObject {
public:
    using Finished = std::function<void(const SyncOutcome&)>;

    SyncRound(DavClient& client, SyncTarget target, QObject* parent = nullptr);
    void Start(Finished finished);

    // Requests at once: servers and Qt take a few connections per host.
    static constexpr int kParallel = 4;
    // The status is saved after this many requests done, so a round killed
    // half-way redoes little (and what it redoes is matched, not doubled).
    static constexpr int kSaveEvery = 50;
    // Bodies asked for in one calendar-multiget.
    static constexpr int kMultigetBatch = 200;

private:
    void ListChanges(bool withToken);
    void ListAll();
    void TakeListing(const Multistatus& listing, bool delta);
    void FetchNext();
    void Decide();
    void SendNext();
    void OpDone(std::size_t index, const DavReply& reply);
    void EditOccurrences(std::size_t index, const DavReply& reply);
    void DeleteOccurrences(std::size_t index, const DavReply& reply);
    void Put(std::size_t index, const QUrl& url, const QByteArray& condition, const QByteArray& value,
             const std::string& body);
    void Fail(const DavReply& reply);
    void Fail(SyncOutcome::Result kind, const QString& message);
    void Finish();
    QUrl UrlOf(const QString& href) const;

    DavClient& client_;
    SyncTarget target_;
    Finished finished_;
    SyncStatus status_;
    std::vector<std::string> localLines_;
    std::int16_t keepDays_ = 0;
    QString token_;
    RemoteChanges remote_;
    std::vector<QString> toFetch_;
    std::unordered_map<std::string, std::string> rereads_;  // href: the version the status holds
    std::size_t fetched_ = 0;
    SyncPlan plan_;
    std::size_t nextOp_ = 0;
    int inFlight_ = 0;
    int sinceSave_ = 0;
    bool stopping_ = false;
    bool finishedOnce_ = false;
    SyncOutcome outcome_;
};

// The server event's UID (unfolded), or empty.
std::string EventUidOf(const std::string& body);

}  // namespace zv
