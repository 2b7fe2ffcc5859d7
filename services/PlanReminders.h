#pragma once
// Reminders as desktop notifications (org.freedesktop.Notifications on the
// session bus): one notification per plan day of today's announcements, each
// plan at most once a day. Every call is asynchronous, so a slow or missing
// notification service never holds the window; without one nothing is shown
// and nothing is remembered, and nothing fails.

#include <QHash>
#include <QObject>

#include <string>
#include <vector>

#include "platform/texts/DateTime.h"
#include "platform/texts/StringList.h"
#include "services/AnnouncedPlans.h"

namespace zv {

class PlanReminders : public QObject {
    Q_OBJECT
public:
    // folder: the calendar's base folder, which keys the once-a-day memory.
    explicit PlanReminders(const std::string& folder, QObject* parent = nullptr);

    // Shows what today announces and has not announced yet.
    void Announce(const StringList& plans, TDateTime today);

signals:
    // The user chose a notification (its default action): the plans' day,
    // and the activation token the server gave with it (empty without one),
    // which a Wayland compositor asks for before it raises a window.
    void DayChosen(double day, const QString& activationToken);

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnActivationToken(uint id, const QString& token);
    void OnNotificationClosed(uint id, uint reason);

private:
    // Asks the server what it can do; runs the waiting announcement then.
    void AskCapabilities();
    void Notify(const std::string& title, const std::string& body, TDateTime day, TDateTime today,
                std::vector<std::string> lines);

    AnnouncedPlans memory_;
    QHash<uint, double> days_;  // open notifications and the day each names
    QHash<uint, QString> tokens_;
    // Whether the server reads markup in a body (and so needs "<" escaped);
    // known once it has answered.
    bool capabilitiesKnown_ = false;
    bool asking_ = false;
    bool bodyMarkup_ = false;
    // The announcement asked for before the server's answer: the latest.
    StringList waitingPlans_;
    TDateTime waitingDay_ = 0;
};

}  // namespace zv
