#pragma once
// The server password, kept by the desktop's secret service (QtKeychain),
// never in a file. Without a secret service it is kept in memory for this
// run only, and the caller says so. Asynchronous, as the service answers
// over D-Bus.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>

namespace zv {

class SyncPasswords : public QObject {
public:
    explicit SyncPasswords(QObject* parent = nullptr);

    // found: the password, or nothing when none is kept.
    using Found = std::function<void(std::optional<QString> password)>;
    void Read(const QUrl& server, const QString& user, Found found);

    // kept: true when the secret service holds it; false when it is only
    // remembered until the program ends.
    using Stored = std::function<void(bool kept)>;
    void Store(const QUrl& server, const QString& user, const QString& password, Stored stored);

    // Whether the last read or store found no secret service.
    bool MemoryOnly() const { return memoryOnly_; }

    static constexpr const char* kService = "Korvel CalDAV";

private:
    static QString KeyOf(const QUrl& server, const QString& user);
    std::map<QString, QString> remembered_;
    bool memoryOnly_ = false;
};

}  // namespace zv
