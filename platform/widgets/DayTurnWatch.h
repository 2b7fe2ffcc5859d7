#pragma once
// Tells when the local date changes while the program runs: at midnight, and
// after the clock jumps (set by hand or by the network, a resume from
// suspend, a time-zone change). It sleeps between the events: one timer to
// the next local midnight, the kernel's word that the wall clock was set
// (a timerfd cancelled on a clock change), and a check once a minute for
// what neither sees (a new time zone), so an idle program wakes about once
// a minute for it.

#include <QObject>

#include "platform/texts/DateTime.h"

class QSocketNotifier;
class QTimer;

namespace zv {

class DayTurnWatch : public QObject {
    Q_OBJECT
public:
    explicit DayTurnWatch(QObject* parent = nullptr);
    ~DayTurnWatch() override;

    // The date it last saw (Today()).
    TDateTime Day() const { return day_; }
    // Looks at the date now; emits DayTurned when it changed.
    void Check();

signals:
    void DayTurned(double from, double to);

private:
    void ArmMidnight();
    void ArmClockChange();
    void ClockChanged();

    TDateTime day_ = 0;
    QTimer* midnight_ = nullptr;
    QTimer* minute_ = nullptr;
    int clockFd_ = -1;
    QSocketNotifier* clockNotifier_ = nullptr;
};

}  // namespace zv
