#include "interop/SyncStatus.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/texts/AtomicFile.h"
#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"

namespace zv {
namespace {

constexpr int kFormat = 1;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
// Plan lines are code page 932 bytes: kept as hex so JSON never sees them
// as text.
QString Hex(const std::string& bytes) { return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex()); }
std::string FromHex(const QString& hex) { return QByteArray::fromHex(hex.toLatin1()).toStdString(); }

}  // namespace

std::string SyncStatusBytes(const SyncStatus& status) {
    QJsonArray items;
    for (const SyncItem& item : status.Items) {
        QJsonArray lines;
        for (const std::string& line : item.Lines) lines.append(Hex(line));
        items.append(QJsonObject{
            {"href", Text(item.Href)}, {"etag", Text(item.Etag)}, {"uid", Text(item.Uid)}, {"lines", lines}});
    }
    const QJsonObject root{
        {"format", kFormat}, {"collection", Text(status.Collection)}, {"token", Text(status.Token)}, {"items", items}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

bool ParseSyncStatus(const std::string& bytes, SyncStatus& status) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(bytes), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
    const QJsonObject root = document.object();
    if (root.value("format").toInt() != kFormat) return false;
    SyncStatus read;
    read.Collection = root.value("collection").toString().toStdString();
    read.Token = root.value("token").toString().toStdString();
    for (const QJsonValue& value : root.value("items").toArray()) {
        const QJsonObject object = value.toObject();
        SyncItem item;
        item.Href = object.value("href").toString().toStdString();
        item.Etag = object.value("etag").toString().toStdString();
        item.Uid = object.value("uid").toString().toStdString();
        for (const QJsonValue& line : object.value("lines").toArray()) item.Lines.push_back(FromHex(line.toString()));
        if (item.Href.empty()) return false;
        read.Items.push_back(std::move(item));
    }
    status = std::move(read);
    return true;
}

SyncStatus LoadSyncStatus(const std::string& baseDir) {
    SyncStatus status;
    const std::string path = baseDir + kSyncStatusFileName;
    if (!FileExists(path)) return status;
    try {
        if (!ParseSyncStatus(ReadWholeFile(path), status)) status = SyncStatus{};
    } catch (const PlatformError&) {
        status = SyncStatus{};
    }
    return status;
}

void SaveSyncStatus(const std::string& baseDir, const SyncStatus& status) {
    SaveFileAtomically(baseDir + kSyncStatusFileName, SyncStatusBytes(status));
}

}  // namespace zv
