#include "services/PlanReminders.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QVariantMap>

#include "schedule/Reminders.h"

namespace zv {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");


}  // namespace

PlanReminders::PlanReminders(const std::string& folder, QObject* parent) : QObject(parent), memory_(folder) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // QtDBus connects signals by their signature text only.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(OnNotificationClosed(uint, uint)));
    // Servers of version 1.2 of the interface send it just before the action.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this,
                SLOT(OnActivationToken(uint, QString)));
}

void PlanReminders::Announce(const StringList& plans, TDateTime today) {
    if (!QDBusConnection::sessionBus().isConnected()) return;
    if (!capabilitiesKnown_) {
        waitingPlans_ = plans;
        waitingDay_ = today;
        AskCapabilities();
        return;
    }
    for (const DayAnnouncement& day : AnnouncementsOf(plans, today, memory_.On(today)))
        Notify(AnnouncementTitle(day), AnnouncementBody(day), day.Day, today, day.Lines);
}

void PlanReminders::AskCapabilities() {
    if (asking_) return;
    asking_ = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        asking_ = false;
        const QDBusPendingReply<QStringList> reply = *watcher;
        // No server: the announcement is dropped; the next one asks again.
        if (reply.isError()) return;
        capabilitiesKnown_ = true;
        bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
        Announce(waitingPlans_, waitingDay_);
    });
}

void PlanReminders::Notify(const std::string& title, const std::string& body, TDateTime day, TDateTime today,
                           std::vector<std::string> lines) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.zelvanto.Korvel"));
    hints.insert(QStringLiteral("category"), QStringLiteral("x-zelvanto.reminder"));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(1)));
    const QStringList actions{kDefaultAction, QStringLiteral("開く")};
    // A server that reads markup would take a "<" in a plan for a tag.
    call << QStringLiteral("Korvel") << uint{0} << QStringLiteral("org.zelvanto.Korvel") << QString::fromUtf8(title)
         << (bodyMarkup_ ? QString::fromUtf8(body).toHtmlEscaped() : QString::fromUtf8(body)) << actions << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, day, today, lines = std::move(lines)] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        // No service, or one that refused: nothing was shown, so
        // nothing counts as announced.
        if (reply.isError()) return;
        days_.insert(reply.value(), day);
        memory_.Add(today, lines);
    });
}

void PlanReminders::OnActionInvoked(uint id, const QString& action) {
    const auto found = days_.constFind(id);
    if (found == days_.constEnd() || action != kDefaultAction) return;
    emit DayChosen(found.value(), tokens_.take(id));
}

void PlanReminders::OnActivationToken(uint id, const QString& token) {
    if (days_.contains(id)) tokens_.insert(id, token);
}

void PlanReminders::OnNotificationClosed(uint id, uint) {
    days_.remove(id);
    tokens_.remove(id);
}

}  // namespace zv
