// The iCalendar page's CalDAV sync: server, user and password, the
// calendars a discovery finds, 「今すぐ同期」 and what the last round did.
// The rules, the network and the schedule are interop's.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/DesignControls.h"
#include "forms/SettingsDialog.h"
#include "interop/CalDavDiscovery.h"
#include "interop/SyncScheduler.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WidgetText.h"
#include "settings/SyncSettings.h"

namespace zv {

void TFormOption::CreateSyncControls() {
    QWidget* page = TabSheet[5];
    const SyncSettings settings = ReadSyncSettings(main_.BaseDir);
    MakeLabel(page, "LabelS2", "サーバー", {16, 107, 50, 17});
    EditS1 = MakeEdit(page, "EditS1", {68, 104, 196, 21});
    EditS1->setText(settings.Url);
    EditS1->setPlaceholderText(QStringLiteral("https://"));
    EditS1->setAccessibleName(TextFromUtf8("サーバー"));
    MakeLabel(page, "LabelS3", "ユーザー", {272, 107, 46, 17});
    EditS2 = MakeEdit(page, "EditS2", {320, 104, 84, 21});
    EditS2->setText(settings.User);
    EditS2->setAccessibleName(TextFromUtf8("ユーザー"));
    MakeLabel(page, "LabelS4", "パスワード", {410, 107, 50, 17});
    EditS3 = MakeEdit(page, "EditS3", {462, 104, 59, 21});
    EditS3->setEchoMode(QLineEdit::Password);
    EditS3->setAccessibleName(TextFromUtf8("パスワード"));
    ButtonS1 = MakeButton(page, "ButtonS1", "接続して予定表を探す", {16, 130, 150, 25});
    ComboBoxS1 = Placed(new QComboBox(page), "ComboBoxS1", {172, 132, 232, 21});
    ComboBoxS1->setAccessibleName(TextFromUtf8("予定表"));
    ComboBoxS1->view()->setAccessibleName(TextFromUtf8("見つかった予定表"));
    if (!settings.Calendar.isEmpty()) ComboBoxS1->addItem(settings.Calendar, settings.Calendar);
    ButtonS2 = MakeButton(page, "ButtonS2", "今すぐ同期", {410, 130, 111, 25});
    LabelS1 = MakeLabel(page, "LabelS1", "", {16, 158, 505, 17});
    LabelS1->setAccessibleName(TextFromUtf8("同期の状態"));
    connect(ButtonS1, &QPushButton::clicked, this, Guarded(this, &TFormOption::ButtonS1Click));
    connect(ButtonS2, &QPushButton::clicked, this, Guarded(this, &TFormOption::ButtonS2Click));
}

void TFormOption::SetSync(SyncScheduler* sync) {
    sync_ = sync;
    if (sync_ != nullptr) connect(sync_, &SyncScheduler::StateChanged, this, &TFormOption::ShowSyncState);
    ShowSyncState();
}

void TFormOption::ShowSyncState() {
    if (sync_ == nullptr) return;
    const SyncState& state = sync_->State();
    QString text = SyncScheduler::Summary(state);
    if (state.NeedsPassword) text += QStringLiteral("（パスワードを入れて「今すぐ同期」）");
    if (state.PasswordInMemoryOnly)
        text += QStringLiteral("　パスワードは秘密サービスがないため Korvel を終えるまで覚えます。");
    LabelS1->setText(text);
}

void TFormOption::StoreSyncSettings() {
    const SyncSettings before = ReadSyncSettings(main_.BaseDir);
    SyncSettings settings = before;
    settings.Url = EditS1->text().trimmed();
    settings.User = EditS2->text();
    if (ComboBoxS1->currentData().isValid()) settings.Calendar = ComboBoxS1->currentData().toString();
    const bool changed =
        settings.Url != before.Url || settings.User != before.User || settings.Calendar != before.Calendar;
    // Nothing typed: Korvel.ini stays as it is, or absent.
    if (!changed && EditS3->text().isEmpty()) return;
    // Plain HTTP to another machine is the user's own choice, asked here.
    if (settings.Url != before.Url) settings.PlainHttpAllowed = false;
    const QUrl url(settings.Url);
    if (url.scheme() == "http" && !IsLoopback(url) && !settings.PlainHttpAllowed) {
        settings.PlainHttpAllowed = AskOkCancel(
            "このサーバーへの接続は暗号化されません。パスワードと予定がそのまま流れます。それでも使いますか?",
            windowTitle().toStdString(), this);
    }
    WriteSyncSettings(main_.BaseDir, settings);
    if (sync_ != nullptr) {
        sync_->Configure(settings);
        if (!EditS3->text().isEmpty()) sync_->SupplyPassword(EditS3->text());
    }
}

void TFormOption::ButtonS1Click() {
    if (discoveryClient_ == nullptr) discoveryClient_ = new DavClient(this);
    discoveryClient_->SetUser(EditS2->text());
    discoveryClient_->SetPassword(EditS3->text().isEmpty() ? std::nullopt : std::optional<QString>(EditS3->text()));
    delete discovery_;
    discovery_ = new CalDavDiscovery(*discoveryClient_, this);
    LabelS1->setText(QStringLiteral("予定表を探しています…"));
    discovery_->Start(QUrl::fromUserInput(EditS1->text().trimmed()), [this](const Discovery& found) {
        ComboBoxS1->clear();
        for (const FoundCalendar& calendar : found.Calendars) {
            const QString name = calendar.DisplayName.isEmpty() ? calendar.Url.path() : calendar.DisplayName;
            ComboBoxS1->addItem(name, calendar.Url.path());
        }
        LabelS1->setText(found.Error.isEmpty()
                             ? QStringLiteral("予定表が %1 個見つかりました。").arg(found.Calendars.size())
                             : found.Error);
    });
}

void TFormOption::ButtonS2Click() {
    StoreSyncSettings();
    if (sync_ == nullptr) return;
    if (sync_->State().NeedsConfirmation) {
        if (!AskOkCancel(sync_->State().LastError.toStdString() + "\nこのまま同期して消しますか?",
                         windowTitle().toStdString(), this))
            return;
        sync_->ConfirmDeletions();
    }
    sync_->RequestNow();
}

}  // namespace zv
