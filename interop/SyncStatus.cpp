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

constexpr int kFormat = 2;
// Without Partial and CutAt; read, and its items from elsewhere read again.
constexpr int kFormatWithoutReach = 1;
// Events this side created hold one plain plan line each.
constexpr const char* kOwnUidEnd = "@korvel.zelvanto";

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
        items.append(QJsonObject{{"href", Text(item.Href)},
                                 {"etag", Text(item.Etag)},
                                 {"uid", Text(item.Uid)},
                                 {"lines", lines},
                                 {"partial", item.Partial},
                                 {"cutAt", static_cast<double>(item.CutAt)}});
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
    const int format = root.value("format").toInt();
    if (format != kFormat && format != kFormatWithoutReach) return false;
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
        item.Partial = object.value("partial").toBool();
        item.CutAt = static_cast<std::int64_t>(object.value("cutAt").toDouble());
        if (format == kFormatWithoutReach && !QString::fromStdString(item.Uid).endsWith(kOwnUidEnd)) {
            // What it holds beyond its lines is not known: an unknown
            // version has it read again, from the whole listing.
            item.Etag.clear();
            read.Token.clear();
        }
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
