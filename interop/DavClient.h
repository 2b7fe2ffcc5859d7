#pragma once
// WebDAV requests over Qt Network, asynchronous only: each answer comes
// back through a callback from the event loop, never by waiting.

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zv {

struct DavReply {
    int Status = 0;  // the HTTP status; 0 when no answer came
    bool NetworkFailed = false;
    bool NeedsPassword = false;  // 401 with no password or a wrong one
    QString ErrorText;           // the network's own words when NetworkFailed
    QByteArray Body;
    QByteArray Etag;
    QUrl Url;  // where the answer came from, after redirects
};

// A property of a multistatus answer: its text, the hrefs inside it, the
// names of the elements inside it ("{DAV:}collection"), and the name
// attributes of comp elements.
struct DavProperty {
    QString Text;
    std::vector<QString> Hrefs;
    std::vector<QString> Children;
    std::vector<QString> Components;
};

struct DavResponse {
    QString Href;
    int Status = 0;                        // the response's own status, when it has one (sync-collection deletions)
    std::map<QString, DavProperty> Found;  // properties of a 200 propstat, by "{namespace}name"
};

struct Multistatus {
    std::vector<DavResponse> Responses;
    QString SyncToken;
};

// False when bytes are not a multistatus document.
bool ParseMultistatus(const QByteArray& bytes, Multistatus& into);

inline const QString kDav = QStringLiteral("{DAV:}");
inline const QString kCalDav = QStringLiteral("{urn:ietf:params:xml:ns:caldav}");

class DavClient : public QObject {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    using Done = std::function<void(const DavReply&)>;

    explicit DavClient(QObject* parent = nullptr);

    void SetUser(const QString& user) { user_ = user; }
    // nullopt: none known; the first 401 then ends the request with NeedsPassword.
    void SetPassword(const std::optional<QString>& password) { password_ = password; }
    void SetTimeoutMs(int ms) { timeoutMs_ = ms; }

    // verb: GET, PUT, DELETE, PROPFIND, REPORT...; done runs once, later.
    void Send(const QByteArray& verb, const QUrl& url, const Headers& headers, const QByteArray& body, Done done);
    // Requests not answered yet.
    int InFlight() const { return inFlight_; }
    // Ends every request in flight (each done runs with NetworkFailed).
    void AbortAll();

    // Redirects followed for one request at most.
    static constexpr int kMaxRedirects = 5;

private:
    void Send(const QByteArray& verb, const QUrl& url, const Headers& headers, const QByteArray& body, Done done,
              int redirects);

    QNetworkAccessManager network_;
    QString user_;
    std::optional<QString> password_;
    int timeoutMs_ = 30000;
    int inFlight_ = 0;
};

// Whether plain HTTP to url stays on this machine.
bool IsLoopback(const QUrl& url);

}  // namespace zv
