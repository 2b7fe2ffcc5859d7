#include "platform/widgets/FolderInstance.h"

#include "platform/widgets/LaunchToken.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QThread>
#include <QVariant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zv {
namespace {

// What a later copy sends: the show line, a token line when it has an
// activation token, and an empty line that ends the request. Anything else
// on the socket is ignored.
constexpr char kShowRequest[] = "show\n";
constexpr char kTokenLine[] = "token ";
constexpr char kRequestEnd[] = "\n\n";
// Far more than a token needs: a longer request is no copy of ours.
constexpr qsizetype kLongestRequest = 4096;
// The first copy's answers: it came to the front, or its folder is gone and
// it has let go of it.
constexpr char kShownAnswer[] = "shown\n";
constexpr char kGoneAnswer[] = "gone\n";
// A copy that has just taken the lock may not listen yet: the later copy
// tries for this long before it gives up (and ends all the same).
constexpr int kConnectTries = 30;
constexpr int kConnectWaitMs = 100;
constexpr int kAnswerWaitMs = 2000;
// How often a running copy looks whether its folder is still there, when
// the system cannot report it (a folder the user may not read).
constexpr int kFolderWatchMs = 1000;

bool IsPrivateFolderOf(const char* path, uid_t user, bool ownerOnly) {
    struct stat st;
    if (::lstat(path, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != user) return false;
    return !ownerOnly || (st.st_mode & 077) == 0;
}

void Warn(const QString& folder, const char* what) {
    std::fprintf(stderr, "%s: %s; copies in the same folder are not counted\n", folder.toLocal8Bit().constData(), what);
}

}  // namespace

QString FolderInstance::LockFolder() {
    const uid_t user = ::getuid();
    // Made by the session for the user (mode 0700), and cleared at logout.
    const QByteArray runtime = "/run/user/" + QByteArray::number(static_cast<qulonglong>(user));
    if (IsPrivateFolderOf(runtime.constData(), user, false)) return QString::fromLocal8Bit(runtime);
    // Another user may have made this name first to catch the sockets: it
    // must be the user's own, a real folder, and no one else's to look into.
    const QByteArray own = "/tmp/zelvanto-" + QByteArray::number(static_cast<qulonglong>(user));
    const QString shown = QString::fromLocal8Bit(own);
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST) {
        Warn(shown, std::strerror(errno));
        return {};
    }
    if (!IsPrivateFolderOf(own.constData(), user, false)) {
        Warn(shown, "not a folder of this user");
        return {};
    }
    if (!IsPrivateFolderOf(own.constData(), user, true) && ::chmod(own.constData(), 0700) != 0) {
        Warn(shown, std::strerror(errno));
        return {};
    }
    return shown;
}

QString FolderInstance::KeyOf(const std::string& program, const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return {};
    // At most 9 + program + 2 x 17 characters: with the lock folder's 25 at
    // most and ".socket", far inside a socket address.
    return QStringLiteral("zelvanto-%1-%2-%3")
        .arg(QString::fromStdString(program))
        .arg(static_cast<qulonglong>(st.st_dev), 0, 16)
        .arg(static_cast<qulonglong>(st.st_ino), 0, 16);
}

FolderInstance::FolderInstance(const std::string& program, const std::string& folder)
    : key_(KeyOf(program, folder)),
      folder_(QFile::decodeName(QByteArray::fromStdString(folder))),
      folderFd_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                QByteArray request = peer->property("request").toByteArray() + peer->readAll();
                if (request.size() > kLongestRequest ||
                    !request.startsWith(QByteArray(kShowRequest).left(request.size()))) {
                    peer->disconnectFromServer();
                    return;
                }
                // The request may come in pieces: it is whole at its empty line.
                if (!request.contains(kRequestEnd)) {
                    peer->setProperty("request", request);
                    return;
                }
                AnswerShowRequest(*peer, request);
            });
        }
    });
    folderWatch_.setInterval(kFolderWatchMs);
    connect(&folderWatch_, &QTimer::timeout, this, &FolderInstance::GiveUpIfFolderGone);
    connect(&folderChanges_, &QFileSystemWatcher::directoryChanged, this, &FolderInstance::GiveUpIfFolderGone);
}

void FolderInstance::AnswerShowRequest(QLocalSocket& peer, const QByteArray& request) {
    QString token;
    for (const QByteArray& line : request.split('\n')) {
        if (line.startsWith(kTokenLine))
            token = QString::fromUtf8(line.mid(static_cast<qsizetype>(std::strlen(kTokenLine))));
    }
    // Looked at before answering: the asking copy may be in a new folder
    // that got the identity of this copy's deleted one.
    GiveUpIfFolderGone();
    if (lock_ == nullptr) {
        peer.write(kGoneAnswer);
    } else {
        if (show_) show_(token);
        peer.write(kShownAnswer);
    }
    peer.disconnectFromServer();
}

FolderInstance::~FolderInstance() {
    server_.close();
    if (folderFd_ >= 0) ::close(folderFd_);
}

bool FolderInstance::FolderGone() const {
    struct stat st;
    return folderFd_ >= 0 && ::fstat(folderFd_, &st) == 0 && st.st_nlink == 0;
}

void FolderInstance::GiveUpIfFolderGone() {
    if (lock_ == nullptr || !FolderGone()) return;
    // The socket first: a later copy that finds the lock free must not
    // reach this copy any more.
    server_.close();
    lock_.reset();  // unlocks and removes the lock file
    folderWatch_.stop();
    folderChanges_.removePaths(folderChanges_.directories());
}

FolderInstance::Lock FolderInstance::TryLock(const QString& path) {
    lock_ = std::make_unique<QLockFile>(path);
    // A lock left by a copy that was killed names a process that is gone:
    // QLockFile takes it over at once.
    if (lock_->tryLock(0)) return Lock::Taken;
    const bool held = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    return held ? Lock::HeldByAnother : Lock::Failed;
}

FolderInstance::Claim FolderInstance::Take() {
    if (key_.isEmpty()) return Claim::NoLock;
    const QString folder = LockFolder();
    if (folder.isEmpty()) return Claim::NoLock;
    const QString lockPath = folder + QLatin1Char('/') + key_ + QStringLiteral(".lock");
    socketPath_ = folder + QLatin1Char('/') + key_ + QStringLiteral(".socket");
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Lock lock = TryLock(lockPath);
        if (lock == Lock::Taken) {
            Listen();
            return Claim::First;
        }
        if (lock == Lock::Failed) return Claim::NoLock;
        // The copy holding the lock answers whether its folder is still
        // there; one whose folder went has let go, and the lock is free.
        if (!RunningCopyLetGo()) return Claim::AnotherRuns;
    }
    return Claim::AnotherRuns;
}

void FolderInstance::Listen() {
    // Only a copy holding the lock gets here: a socket file left behind
    // belongs to a copy that is gone.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath_))
        std::fprintf(stderr, "%s: %s\n", socketPath_.toLocal8Bit().constData(),
                     server_.errorString().toLocal8Bit().constData());
    // The system reports the folder's removal; only where it cannot (no
    // right to read the folder) is it looked at every second.
    if (folder_.isEmpty() || !folderChanges_.addPath(folder_)) folderWatch_.start();
}

bool FolderInstance::RunningCopyLetGo() const {
    // The launcher's token for this start, handed on to the window that
    // comes to the front instead; a start no launcher gave one asks the
    // compositor for its own.
    QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty()) token = NewLaunchToken(QGuiApplication::desktopFileName().toUtf8().constData());
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(kConnectWaitMs)) {
            QByteArray request = kShowRequest;
            if (!token.isEmpty() && !token.contains('\n')) request += kTokenLine + token + '\n';
            request += '\n';
            socket.write(request);
            if (!socket.waitForBytesWritten(1000)) return false;
            QByteArray answer;
            while (!answer.contains('\n') && socket.waitForReadyRead(kAnswerWaitMs)) answer += socket.readAll();
            answer += socket.readAll();
            socket.waitForDisconnected(1000);
            return answer.startsWith(kGoneAnswer);
        }
        QThread::msleep(kConnectWaitMs);
    }
    return false;
}

}  // namespace zv
