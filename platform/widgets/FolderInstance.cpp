#include "platform/widgets/FolderInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

// What a later copy sends; anything else on the socket is ignored.
constexpr char kShowRequest[] = "show\n";
// A copy that has just taken the lock may not listen yet: the later copy
// tries for this long before it gives up (and ends all the same).
constexpr int kConnectTries = 30;
constexpr int kConnectWaitMs = 100;

QString RuntimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) return {};
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

QString FolderInstance::KeyOf(const std::string& program, const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return {};
    return QStringLiteral("zelvanto-%1-%2-%3-%4")
        .arg(QString::fromStdString(program))
        .arg(static_cast<qulonglong>(::getuid()))
        .arg(static_cast<qulonglong>(st.st_dev), 0, 16)
        .arg(static_cast<qulonglong>(st.st_ino), 0, 16);
}

FolderInstance::FolderInstance(const std::string& program, const std::string& folder) : key_(KeyOf(program, folder)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().startsWith(kShowRequest) && show_) show_();
                peer->disconnectFromServer();
            });
        }
    });
}

FolderInstance::~FolderInstance() { server_.close(); }

FolderInstance::Claim FolderInstance::Take() {
    const QString runtime = RuntimeFolder();
    if (key_.isEmpty() || runtime.isEmpty()) return Claim::NoLock;
    lock_ = std::make_unique<QLockFile>(runtime + QLatin1Char('/') + key_ + QStringLiteral(".lock"));
    socketPath_ = runtime + QLatin1Char('/') + key_ + QStringLiteral(".socket");
    // A lock left by a copy that was killed names a process that is gone:
    // QLockFile takes it over at once.
    if (lock_->tryLock(0)) {
        Listen();
        return Claim::First;
    }
    if (lock_->error() != QLockFile::LockFailedError) return Claim::NoLock;
    AskRunningCopyToShow();
    return Claim::AnotherRuns;
}

void FolderInstance::Listen() {
    // Only a copy holding the lock gets here: a socket file left behind
    // belongs to a copy that is gone.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketPath_);
}

bool FolderInstance::AskRunningCopyToShow() const {
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(kConnectWaitMs)) {
            socket.write(kShowRequest);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.waitForDisconnected(1000);
            return sent;
        }
        QThread::msleep(kConnectWaitMs);
    }
    return false;
}

}  // namespace zv
