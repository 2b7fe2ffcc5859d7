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
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    if (!body.isEmpty() && !request.hasRawHeader("Content-Type"))
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/xml; charset=utf-8");
    QNetworkReply* reply = network_.sendCustomRequest(request, verb, body);
    ++inFlight_;
    connect(reply, &QNetworkReply::redirected, reply, [reply, from = url](const QUrl& to) {
        // A redirect may move within the server's scheme, never from TLS to
        // plain text nor to a scheme the user did not give.
        if (to.scheme() == from.scheme()) {
            emit reply->redirectAllowed();
        } else {
            reply->setProperty("zvRefusedRedirect",
                               QStringLiteral("%1 から %2 への転送は受け付けません").arg(from.scheme(), to.scheme()));
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, timeoutMs = timeoutMs_, done = std::move(done)] {
        --inFlight_;
        DavReply answer;
        answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.Body = reply->readAll();
        answer.Etag = reply->rawHeader("ETag");
        answer.Url = reply->url();
        answer.NeedsPassword = answer.Status == 401;
        const QString refused = reply->property("zvRefusedRedirect").toString();
        if (!refused.isEmpty()) {
            // The redirect's own status says nothing the user can act on.
            answer.Status = 0;
            answer.Body.clear();
            answer.NetworkFailed = true;
            answer.ErrorText = refused;
        } else if (answer.Status == 0) {
            answer.NetworkFailed = true;
            answer.ErrorText = reply->errorString();
            // A transfer timeout ends the reply as cancelled, which would
            // read as if someone had stopped it.
            if (reply->error() == QNetworkReply::OperationCanceledError && !reply->property("zvAborted").toBool())
                answer.ErrorText =
                    QStringLiteral("%1 秒待っても応答がありません").arg(QString::number(timeoutMs / 1000.0));
        }
        reply->deleteLater();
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
