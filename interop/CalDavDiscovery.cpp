#include "interop/CalDavDiscovery.h"

namespace zv {
namespace {

// Asked apart: a server without accounts refuses the principal's
// properties, yet serves the calendar's.
const QByteArray kCollectionProbe =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
    "<d:resourcetype/><d:displayname/><c:supported-calendar-component-set/></d:prop></d:propfind>";
const QByteArray kPrincipalProbe =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
    "<d:resourcetype/><d:current-user-principal/><c:calendar-home-set/></d:prop></d:propfind>";

bool Has(const std::vector<QString>& names, const QString& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsEventCalendar(const DavResponse& response) {
    const auto type = response.Found.find(kDav + "resourcetype");
    if (type == response.Found.end() || !Has(type->second.Children, kCalDav + "calendar")) return false;
    const auto components = response.Found.find(kCalDav + "supported-calendar-component-set");
    // A calendar that names no components takes them all.
    return components == response.Found.end() || components->second.Components.empty() ||
           Has(components->second.Components, "VEVENT");
}

QUrl AsFolder(QUrl url) {
    if (!url.path().endsWith('/')) url.setPath(url.path() + '/');
    return url;
}

const DavProperty* Find(const DavResponse& response, const QString& name) {
    const auto found = response.Found.find(name);
    return found == response.Found.end() ? nullptr : &found->second;
}

}  // namespace

CalDavDiscovery::CalDavDiscovery(DavClient& client, QObject* parent) : QObject(parent), client_(client) {}

void CalDavDiscovery::Start(const QUrl& start, Finished finished) {
    finished_ = std::move(finished);
    Probe(AsFolder(start), false, 0);
}

void CalDavDiscovery::Probe(const QUrl& url, bool wellKnownTried, int hops) {
    client_.Send("PROPFIND", url, {{"Depth", "0"}}, kCollectionProbe, [=, this](const DavReply& reply) {
        Multistatus answer;
        if (reply.NetworkFailed) return Fail(reply);
        if (reply.Status == 207 && ParseMultistatus(reply.Body, answer) && !answer.Responses.empty() &&
            IsEventCalendar(answer.Responses.front())) {
            const DavProperty* name = Find(answer.Responses.front(), kDav + "displayname");
            const QUrl at = reply.Url.isValid() ? reply.Url : url;
            return Done({{{AsFolder(at), name ? name->Text : QString()}}, false, {}});
        }
        ProbePrincipal(url, wellKnownTried, hops);
    });
}

void CalDavDiscovery::ProbePrincipal(const QUrl& url, bool wellKnownTried, int hops) {
    client_.Send("PROPFIND", url, {{"Depth", "0"}}, kPrincipalProbe, [=, this](const DavReply& reply) {
        Multistatus answer;
        const bool read = reply.Status == 207 && ParseMultistatus(reply.Body, answer) && !answer.Responses.empty();
        if (reply.NetworkFailed || reply.NeedsPassword) return Fail(reply);
        const QUrl at = reply.Url.isValid() ? reply.Url : url;
        if (read) {
            const DavResponse& self = answer.Responses.front();
            if (const DavProperty* home = Find(self, kCalDav + "calendar-home-set"); home && !home->Hrefs.empty())
                return ListHome(at.resolved(QUrl(home->Hrefs.front())));
            if (const DavProperty* principal = Find(self, kDav + "current-user-principal");
                principal && !principal->Hrefs.empty() && hops < 3) {
                const QUrl next = AsFolder(at.resolved(QUrl(principal->Hrefs.front())));
                if (next != at) return Probe(next, true, hops + 1);
            }
        }
        // Nothing to go on here: the address the server names for CalDAV.
        if (!wellKnownTried) return Probe(url.resolved(QUrl("/.well-known/caldav")), true, hops + 1);
        if (!read) return Fail(reply);
        // A server that names no home: the collections right under it.
        ListHome(at);
    });
}

void CalDavDiscovery::ListHome(const QUrl& home) {
    client_.Send("PROPFIND", AsFolder(home), {{"Depth", "1"}}, kCollectionProbe, [=, this](const DavReply& reply) {
        Multistatus answer;
        if (reply.Status != 207 || !ParseMultistatus(reply.Body, answer)) return Fail(reply);
        Discovery result;
        for (const DavResponse& response : answer.Responses) {
            if (!IsEventCalendar(response)) continue;
            const DavProperty* name = Find(response, kDav + "displayname");
            result.Calendars.push_back({AsFolder(home.resolved(QUrl(response.Href))), name ? name->Text : QString()});
        }
        if (result.Calendars.empty()) result.Error = QStringLiteral("予定を入れられる予定表が見つかりません。");
        Done(std::move(result));
    });
}

void CalDavDiscovery::Fail(const DavReply& reply) {
    Discovery result;
    result.NeedsPassword = reply.NeedsPassword;
    if (reply.NeedsPassword) {
        result.Error = QStringLiteral("ユーザー名かパスワードが違います。");
    } else if (reply.NetworkFailed) {
        result.Error = QStringLiteral("サーバーに接続できません（%1）。").arg(reply.ErrorText);
    } else {
        result.Error = QStringLiteral("CalDAV サーバーが見つかりません（%1）。").arg(reply.Status);
    }
    Done(std::move(result));
}

void CalDavDiscovery::Done(Discovery result) {
    if (finished_) finished_(result);
}

const FoundCalendar* ChooseCalendar(const std::vector<FoundCalendar>& calendars, const QString& name) {
    if (calendars.empty()) return nullptr;
    if (name.isEmpty()) return &calendars.front();
    for (const FoundCalendar& calendar : calendars) {
        const QString path = calendar.Url.path();
        if (calendar.DisplayName == name || path == name || path == name + '/' || calendar.Url.toString() == name)
            return &calendar;
    }
    return nullptr;
}

}  // namespace zv
