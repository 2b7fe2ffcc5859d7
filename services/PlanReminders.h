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
    // The user chose a notification (its default action): the plans' day.
    void DayChosen(double day);

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

private:
    void Notify(const std::string& title, const std::string& body, TDateTime day, TDateTime today,
                std::vector<std::string> lines);

    AnnouncedPlans memory_;
    QHash<uint, double> days_;  // open notifications and the day each names
    bool listening_ = false;
};

}  // namespace zv
