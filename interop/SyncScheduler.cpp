#include "interop/SyncScheduler.h"

#include <algorithm>

#include "schedule/PlanFile.h"

namespace zv {

SyncScheduler::SyncScheduler(std::string baseDir, QObject* parent)
    : QObject(parent), baseDir_(std::move(baseDir)), client_(this), passwords_(this) {
    interval_.setTimerType(Qt::VeryCoarseTimer);
    connect(&interval_, &QTimer::timeout, this, &SyncScheduler::Request);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &SyncScheduler::Request);
    connect(&watch_, &QTimer::timeout, this, &SyncScheduler::WatchPlanFile);
    modalWait_.setSingleShot(true);
    connect(&modalWait_, &QTimer::timeout, this, [this] {
        if (pending_) Request();
    });
}

void SyncScheduler::WatchPlanFile() {
    const FileStamp now = StampOf(PlanFilePath(baseDir_));
    if (now == seen_) return;
    if (!(now == settling_)) {
        settling_ = now;
        return;
    }
    seen_ = now;
    Request();
}

SyncScheduler::~SyncScheduler() {
    blockSignals(true);
    client_.AbortAll();
}

void SyncScheduler::RequestNow() {
    if (!state_.Enabled) return;
    pending_ = true;
    if (!state_.Running) StartRound();
}

void SyncScheduler::Configure(const SyncSettings& settings) {
    const bool moved =
        settings.Url != settings_.Url || settings.User != settings_.User || settings.Calendar != settings_.Calendar;
    settings_ = settings;
    if (moved) calendar_.reset();
    state_.Enabled = settings.Enabled();
    client_.SetUser(settings.User);
    if (!state_.Enabled) {
        interval_.stop();
        retry_.stop();
        watch_.stop();
        pending_ = false;
        state_.LastError.clear();
        Changed();
        return;
    }
    interval_.start(std::max(settings.IntervalSeconds, SyncSettings::kMinInterval) * 1000);
    seen_ = settling_ = StampOf(PlanFilePath(baseDir_));
    watch_.start(kWatchMs);
    Changed();
}

void SyncScheduler::Request() {
    if (!state_.Enabled) return;
    pending_ = true;
    if (state_.Running) return;
    if (ModalNow()) {
        if (!modalWait_.isActive()) modalWait_.start(kModalWaitMs);
        return;
    }
    StartRound();
}

void SyncScheduler::SetModalOpen(bool open) {
    modalOpen_ = open;
    if (!open && pending_) Request();
}

void SyncScheduler::SupplyPassword(const QString& password) {
    client_.SetPassword(password);
    // Kept under the address a round reads it by, which fills in what the
    // user left out (a scheme).
    passwords_.Store(QUrl::fromUserInput(settings_.Url), settings_.User, password, [this](bool kept) {
        state_.PasswordInMemoryOnly = !kept;
        Changed();
    });
    state_.NeedsPassword = false;
    Request();
}

void SyncScheduler::ConfirmDeletions() { allowDeletions_ = true; }

void SyncScheduler::StartRound() {
    pending_ = false;
    retry_.stop();
    const QUrl url = QUrl::fromUserInput(settings_.Url);
    if (url.scheme() != "https" && url.scheme() != "http")
        return Failed(QStringLiteral("サーバーのアドレスが読めません。"));
    if (url.scheme() == "http" && !IsLoopback(url) && !settings_.PlainHttpAllowed)
        return Failed(QStringLiteral("暗号化されない接続 (http) です。設定で許可するか https にしてください。"));
    state_.Running = true;
    Changed();
    passwords_.Read(url, settings_.User, [this, url](std::optional<QString> password) {
        if (password) client_.SetPassword(password);
        state_.PasswordInMemoryOnly = passwords_.MemoryOnly();
        if (calendar_) return RunRound(*calendar_);
        discovery_ = std::make_unique<CalDavDiscovery>(client_);
        discovery_->Start(url, [this](const Discovery& found) {
            const FoundCalendar* chosen = ChooseCalendar(found.Calendars, settings_.Calendar);
            if (chosen == nullptr) {
                state_.Running = false;
                state_.NeedsPassword = found.NeedsPassword;
                return Failed(found.Error.isEmpty() ? QStringLiteral("設定の予定表が見つかりません。") : found.Error);
            }
            calendar_ = chosen->Url;
            RunRound(*calendar_);
        });
    });
}

void SyncScheduler::RunRound(const QUrl& calendar) {
    round_ = std::make_unique<SyncRound>(client_, SyncTarget{baseDir_, calendar, allowDeletions_});
    round_->Start([this](const SyncOutcome& outcome) { Ended(outcome); });
}

void SyncScheduler::Ended(const SyncOutcome& outcome) {
    state_.Running = false;
    ++state_.Rounds;
    state_.NeedsPassword = outcome.Kind == SyncOutcome::Result::NeedsPassword;
    state_.NeedsConfirmation = outcome.Kind == SyncOutcome::Result::NeedsConfirmation;
    // The round's own save of Plan.txt is no change to sync again.
    seen_ = settling_ = StampOf(PlanFilePath(baseDir_));
    if (outcome.Kind == SyncOutcome::Result::Done) {
        allowDeletions_ = false;
        state_.LastSync = QDateTime::currentDateTime();
        state_.LastError.clear();
        state_.Failures = 0;
        Changed();
        // A change that came in while the round ran gets its own round.
        if (pending_) QTimer::singleShot(0, this, &SyncScheduler::Request);
        return;
    }
    if (state_.NeedsPassword || state_.NeedsConfirmation) {
        // Waiting for the user: no retry until they answer.
        state_.LastError = outcome.Message;
        pending_ = false;
        Changed();
        return;
    }
    Failed(outcome.Message);
}

void SyncScheduler::Failed(const QString& message) {
    state_.Running = false;
    state_.LastError = message;
    ++state_.Failures;
    pending_ = false;
    if (!state_.NeedsPassword) {
        const int ceiling = std::max(retryBaseMs_, settings_.IntervalSeconds * 1000);
        const long long wait = static_cast<long long>(retryBaseMs_) << std::min(state_.Failures - 1, 20);
        retry_.start(static_cast<int>(std::min<long long>(wait, ceiling)));
    }
    Changed();
}

void SyncScheduler::Changed() { emit StateChanged(); }

QString SyncScheduler::Summary(const SyncState& state) {
    if (!state.Enabled) return QStringLiteral("同期しない");
    if (!state.LastError.isEmpty()) return QStringLiteral("同期できません: ") + state.LastError;
    if (state.Running) return QStringLiteral("同期中…");
    if (!state.LastSync.isValid()) return QStringLiteral("まだ同期していません");
    return QStringLiteral("最終同期 ") + state.LastSync.toString("M/d HH:mm");
}

}  // namespace zv
