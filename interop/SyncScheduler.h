#pragma once
// When rounds of sync run, for the main window, without widgets: at start,
// after each save and each outside change of Plan.txt, every
// IntervalSeconds and on the user's request; never while a modal window is
// open (then right after it closes), never two at once. A failure is
// retried later and later; what happened is kept for the settings page and
// the slots' hint, never shown in a box.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "interop/CalDavDiscovery.h"
#include "interop/DavClient.h"
#include "interop/SyncPasswords.h"
#include "interop/SyncRound.h"
#include "platform/texts/Files.h"
#include "settings/SyncSettings.h"

namespace zv {

struct SyncState {
    bool Enabled = false;
    bool Running = false;
    bool NeedsPassword = false;
    bool NeedsConfirmation = false;
    bool PasswordInMemoryOnly = false;
    QDateTime LastSync;  // the end of the last round that went through
    QString LastError;   // Japanese; empty when the last round went through
    int Rounds = 0;      // rounds ended, for tests and the page
    int Failures = 0;    // failures in a row
};

class SyncScheduler : public QObject {
    Q_OBJECT
public:
    explicit SyncScheduler(std::string baseDir, QObject* parent = nullptr);
    ~SyncScheduler() override;
    SyncScheduler(const SyncScheduler&) = delete;
    SyncScheduler& operator=(const SyncScheduler&) = delete;

    // The [Sync] settings as they are now; without a Url nothing runs and
    // nothing goes to the network.
    void Configure(const SyncSettings& settings);
    // A round as soon as one may run.
    void Request();
    // The user's own 「今すぐ同期」, from a dialog: not held for the modal
    // window it is pressed in.
    void RequestNow();
    const SyncSettings& Settings() const { return settings_; }
    void SetModalOpen(bool open);
    // The user typed the password the server asked for: kept, then a round.
    void SupplyPassword(const QString& password);
    // The user agreed to the deletions a guard held back: the next round applies them.
    void ConfirmDeletions();

    // Whether a modal window is open now; asked before each round, and
    // again a little later while it is.
    std::function<bool()> ModalOpen;

    const SyncState& State() const { return state_; }

signals:
    // After every change of State().
    void StateChanged();

public:
    // The first retry after a failure; each next one waits twice as long,
    // at most the interval (and at least this).
    void SetRetryBaseForTesting(int ms) { retryBaseMs_ = ms; }
    static constexpr int kRetryBaseMs = 10000;
    static constexpr int kWatchMs = 1000;
    static constexpr int kModalWaitMs = 250;

    // Human words for a state: "最終同期 11/18 10:05" or the error.
    static QString Summary(const SyncState& state);

private:
    void StartRound();
    void RunRound(const QUrl& calendar);
    void Ended(const SyncOutcome& outcome);
    void Failed(const QString& message);
    void Changed();
    // A save of Plan.txt, Korvel's or another program's, moves its stamp:
    // a round follows once it has held still.
    void WatchPlanFile();
    bool ModalNow() const { return modalOpen_ || (ModalOpen && ModalOpen()); }

    std::string baseDir_;
    SyncSettings settings_;
    DavClient client_;
    SyncPasswords passwords_;
    std::unique_ptr<CalDavDiscovery> discovery_;
    std::unique_ptr<SyncRound> round_;
    std::optional<QUrl> calendar_;
    QTimer interval_, retry_, watch_, modalWait_;
    FileStamp seen_, settling_;
    bool modalOpen_ = false;
    bool pending_ = false;
    bool allowDeletions_ = false;
    int retryBaseMs_ = kRetryBaseMs;
    SyncState state_;
};

}  // namespace zv
