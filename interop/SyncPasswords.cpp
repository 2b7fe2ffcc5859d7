#include "interop/SyncPasswords.h"

#include <qt6keychain/keychain.h>

namespace zv {

SyncPasswords::SyncPasswords(QObject* parent) : QObject(parent) {}

QString SyncPasswords::KeyOf(const QUrl& server, const QString& user) {
    return user + "@" + server.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
}

void SyncPasswords::Read(const QUrl& server, const QString& user, Found found) {
    const QString key = KeyOf(server, user);
    if (const auto kept = remembered_.find(key); kept != remembered_.end()) {
        found(kept->second);
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(kService, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);  // never a file
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [this, job, key, found = std::move(found)] {
        if (job->error() == QKeychain::NoError) {
            memoryOnly_ = false;
            remembered_[key] = job->textData();
            found(job->textData());
            return;
        }
        memoryOnly_ = job->error() != QKeychain::EntryNotFound;
        found(std::nullopt);
    });
    job->start();
}

void SyncPasswords::Store(const QUrl& server, const QString& user, const QString& password, Stored stored) {
    const QString key = KeyOf(server, user);
    remembered_[key] = password;
    auto* job = new QKeychain::WritePasswordJob(kService, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this, [this, job, stored = std::move(stored)] {
        memoryOnly_ = job->error() != QKeychain::NoError;
        stored(!memoryOnly_);
    });
    job->start();
}

}  // namespace zv
