#pragma once
// One running copy of a program per folder. The first copy started in a
// folder holds a lock and listens on a local socket, both named after the
// folder's identity (device and inode, so every path to it counts as the
// same folder) and kept in the user's lock folder, never in the folder
// itself. A later copy asks the first to come to the front and ends without
// touching anything.
//
// The lock folder depends on the user alone, never on one process's
// environment, so every copy of the user's finds the others: the user's
// runtime folder /run/user/UID when it is there and the user's, else
// /tmp/zelvanto-UID, made private (mode 0700) and checked to be the user's.
// Both are short, so the socket's path stays inside the limit a socket
// address has (about 100 bytes).
//
// A folder can be deleted under a running copy, and a new folder may then
// get the same identity: a copy whose folder is gone gives up its claim (it
// looks every second, and before it answers a later copy), and tells the
// later copy so, which then takes the folder itself.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace zv {

class FolderInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,        // this copy holds the folder; run
        NoLock,       // no lock could be made (no lock folder): run anyway
        AnotherRuns,  // another copy holds the folder and was asked to show itself: end
    };

    // program names the program ("korvel"); folder is a path to the folder.
    FolderInstance(const std::string& program, const std::string& folder);
    ~FolderInstance() override;

    Claim Take();
    // Runs when a later copy asks this one to come to the front.
    void OnShowRequest(std::function<void()> show) { show_ = std::move(show); }

    // The names the lock and socket get for folder (empty when the folder
    // cannot be looked at); for tests.
    static QString KeyOf(const std::string& program, const std::string& folder);
    // The folder the locks and sockets are kept in, made when missing;
    // empty when no safe one can be had (then copies are not counted).
    static QString LockFolder();

private:
    enum class Lock { Taken, HeldByAnother, Failed };
    // Asks the copy holding the lock to come to the front; true when it
    // answers that its folder has gone (and with it, its claim).
    bool RunningCopyLetGo() const;
    Lock TryLock(const QString& path);
    void Listen();
    bool FolderGone() const;
    void GiveUpIfFolderGone();

    QString key_;
    QString socketPath_;
    // The folder itself (O_PATH: a folder the user may not list counts too),
    // to see it go.
    int folderFd_ = -1;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    QTimer folderWatch_;
    std::function<void()> show_;
};

}  // namespace zv
