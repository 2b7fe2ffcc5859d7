#pragma once
// From what the user typed (a server, a principal or a calendar) to the
// calendars of events it offers: /.well-known/caldav, current-user-
// principal, calendar-home-set, and the collections whose supported
// components include VEVENT.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

#include "interop/DavClient.h"

namespace zv {

struct FoundCalendar {
    QUrl Url;  // ends in "/"
    QString DisplayName;
};

struct Discovery {
    std::vector<FoundCalendar> Calendars;
    bool NeedsPassword = false;
    QString Error;  // Japanese, for the settings page; empty when something was found
};

class CalDavDiscovery : public QObject {
public:
    using Finished = std::function<void(const Discovery&)>;
    CalDavDiscovery(DavClient& client, QObject* parent = nullptr);
    void Start(const QUrl& start, Finished finished);

private:
    void Probe(const QUrl& url, bool wellKnownTried, int hops);
    void ProbePrincipal(const QUrl& url, bool wellKnownTried, int hops);
    void ListHome(const QUrl& home);
    void Fail(const DavReply& reply);
    void Done(Discovery result);

    DavClient& client_;
    Finished finished_;
};

// The calendar a setting names (display name or path, case kept), or the
// first one when it is empty; nothing when the name matches none.
const FoundCalendar* ChooseCalendar(const std::vector<FoundCalendar>& calendars, const QString& name);

}  // namespace zv
