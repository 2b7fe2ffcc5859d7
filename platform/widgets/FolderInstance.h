#pragma once
// One running copy of a program per folder. The first copy started in a
// folder holds a lock and listens on a local socket, both named after the
// folder's identity (device and inode, so every path to it counts as the
// same folder) and kept in the user's runtime folder, never in the folder
// itself. A later copy asks the first to come to the front and ends without
// touching anything.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>
#include <string>

namespace zv {

class FolderInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,        // this copy holds the folder; run
        NoLock,       // no lock could be made (no runtime folder): run anyway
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

private:
    bool AskRunningCopyToShow() const;
    void Listen();

    QString key_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    std::function<void()> show_;
};

}  // namespace zv
