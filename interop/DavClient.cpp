#include "interop/DavClient.h"

#include <QAuthenticator>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>

namespace zv {
namespace {

QString NameOf(const QXmlStreamReader& xml) {
    return "{" + xml.namespaceUri().toString() + "}" + xml.name().toString();
}

// Reads one property element (the reader at its start) to its end.
DavProperty ReadProperty(QXmlStreamReader& xml) {
    DavProperty property;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = NameOf(xml);
            if (depth == 2) property.Children.push_back(name);
            if (name == kCalDav + "comp") property.Components.push_back(xml.attributes().value("name").toString());
            if (name == kDav + "href") property.Hrefs.push_back(xml.readElementText().trimmed()), --depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth == 1) {
            property.Text += xml.text();
        }
    }
    return property;
}

int StatusCodeOf(const QString& line) {
    // "HTTP/1.1 404 Not Found"
    const QStringList parts = line.trimmed().split(' ', Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

void ReadPropstat(QXmlStreamReader& xml, DavResponse& response) {
    std::map<QString, DavProperty> properties;
    int status = 0;
    while (xml.readNextStartElement()) {
        const QString name = NameOf(xml);
        if (name == kDav + "prop") {
            while (xml.readNextStartElement()) {
                const QString property = NameOf(xml);
                properties[property] = ReadProperty(xml);
            }
        } else if (name == kDav + "status") {
            status = StatusCodeOf(xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    if (status == 200) response.Found.merge(properties);
}

DavResponse ReadResponse(QXmlStreamReader& xml) {
    DavResponse response;
    while (xml.readNextStartElement()) {
        const QString name = NameOf(xml);
        if (name == kDav + "href") {
            response.Href = xml.readElementText().trimmed();
        } else if (name == kDav + "status") {
            response.Status = StatusCodeOf(xml.readElementText());
        } else if (name == kDav + "propstat") {
            ReadPropstat(xml, response);
        } else {
            xml.skipCurrentElement();
        }
    }
    return response;
}

}  // namespace

bool ParseMultistatus(const QByteArray& bytes, Multistatus& into) {
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || NameOf(xml) != kDav + "multistatus") return false;
    Multistatus read;
    while (xml.readNextStartElement()) {
        const QString name = NameOf(xml);
        if (name == kDav + "response") {
            read.Responses.push_back(ReadResponse(xml));
        } else if (name == kDav + "sync-token") {
            read.SyncToken = xml.readElementText().trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) return false;
    into = std::move(read);
    return true;
}

bool IsLoopback(const QUrl& url) {
    const QString host = url.host();
    if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

DavClient::DavClient(QObject* parent) : QObject(parent) {
    connect(&network_, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* reply, QAuthenticator* authenticator) {
                // Asked again for the same request: the password was refused.
                if (!password_ || reply->property("zvAsked").toBool()) {
                    reply->setProperty("zvNeedsPassword", true);
                    return;  // no credentials: the request ends with 401
                }
                reply->setProperty("zvAsked", true);
                authenticator->setUser(user_);
                authenticator->setPassword(*password_);
            });
}

void DavClient::Send(const QByteArray& verb, const QUrl& url, const Headers& headers, const QByteArray& body,
                     Done done) {
    Send(verb, url, headers, body, std::move(done), 0);
}

void DavClient::Send(const QByteArray& verb, const QUrl& url, const Headers& headers, const QByteArray& body, Done done,
                     int redirects) {
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    // Followed here, not by Qt, which turns any method into GET on a 301 or
    // 302: a server's /.well-known/caldav so answered would get no PROPFIND.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    if (!body.isEmpty() && !request.hasRawHeader("Content-Type"))
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/xml; charset=utf-8");
    QNetworkReply* reply = network_.sendCustomRequest(request, verb, body);
    ++inFlight_;
    connect(reply, &QNetworkReply::finished, this, [=, this, timeoutMs = timeoutMs_, done = std::move(done)]() mutable {
        --inFlight_;
        DavReply answer;
        answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.Body = reply->readAll();
        answer.Etag = reply->rawHeader("ETag");
        answer.Url = reply->url();
        answer.NeedsPassword = answer.Status == 401;
        const QUrl to = url.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        const bool redirect = answer.Status >= 301 && answer.Status <= 308 && answer.Status != 304 &&
                              answer.Status != 305 && answer.Status != 306 && to.isValid() && to != url;
        reply->deleteLater();
        if (redirect && redirects < kMaxRedirects) {
            // A redirect may move within the server's scheme, never
            // from TLS to plain text nor to a scheme the user did not
            // give. The redirect's own status says nothing the user
            // can act on.
            if (to.scheme() != url.scheme()) {
                answer = DavReply{};
                answer.NetworkFailed = true;
                answer.ErrorText = QStringLiteral("%1 から %2 への転送は受け付けません").arg(url.scheme(), to.scheme());
                return done(answer);
            }
            // See Other names a page to GET; the rest keep the method.
            if (answer.Status == 303) return Send("GET", to, {}, {}, std::move(done), redirects + 1);
            return Send(verb, to, headers, body, std::move(done), redirects + 1);
        }
        if (answer.Status == 0) {
            answer.NetworkFailed = true;
            answer.ErrorText = reply->errorString();
            // A transfer timeout ends the reply as cancelled, which
            // would read as if someone had stopped it.
            if (reply->error() == QNetworkReply::OperationCanceledError && !reply->property("zvAborted").toBool())
                answer.ErrorText =
                    QStringLiteral("%1 秒待っても応答がありません").arg(QString::number(timeoutMs / 1000.0));
        }
        done(answer);
    });
}

void DavClient::AbortAll() {
    for (QNetworkReply* reply : network_.findChildren<QNetworkReply*>()) {
        reply->setProperty("zvAborted", true);
        reply->abort();
    }
}

}  // namespace zv
