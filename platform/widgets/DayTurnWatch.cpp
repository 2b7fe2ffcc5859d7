#include "platform/widgets/DayTurnWatch.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace zv {
namespace {

// The midnight timer fires a little after midnight, so that the date read
// then is surely the new one whatever the rounding of the clocks.
constexpr qint64 kPastMidnightMs = 250;
constexpr int kMinuteMs = 60 * 1000;

}  // namespace

DayTurnWatch::DayTurnWatch(QObject* parent) : QObject(parent), day_(Today()) {
    midnight_ = new QTimer(this);
    midnight_->setSingleShot(true);
    // A coarse timer may be late by a twentieth of its interval: hours late
    // at midnight.
    midnight_->setTimerType(Qt::PreciseTimer);
    connect(midnight_, &QTimer::timeout, this, &DayTurnWatch::Check);
    minute_ = new QTimer(this);
    minute_->setTimerType(Qt::VeryCoarseTimer);
    minute_->setInterval(kMinuteMs);
    connect(minute_, &QTimer::timeout, this, &DayTurnWatch::Check);
    minute_->start();
    ArmClockChange();
    ArmMidnight();
}

DayTurnWatch::~DayTurnWatch() {
    if (clockFd_ >= 0) ::close(clockFd_);
}

void DayTurnWatch::Check() {
    // A changed time zone reaches localtime only through tzset.
    ::tzset();
    const TDateTime now = Today();
    ArmMidnight();
    if (now == day_) return;
    const TDateTime from = day_;
    day_ = now;
    emit DayTurned(from, now);
}

void DayTurnWatch::ArmMidnight() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime next = now.date().addDays(1).startOfDay();
    const qint64 ms = now.msecsTo(next) + kPastMidnightMs;
    midnight_->start(static_cast<int>(std::min<qint64>(ms, 24LL * 3600 * 1000 + kPastMidnightMs)));
}

void DayTurnWatch::ArmClockChange() {
    clockFd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (clockFd_ < 0) return;  // the minute's check stays
    // An absolute timer far ahead: it never expires, but a set clock cancels
    // it. Far enough that a clock shifted for a test is still before it.
    itimerspec timer{};
    ::clock_gettime(CLOCK_REALTIME, &timer.it_value);
    timer.it_value.tv_sec += 100LL * 365 * 24 * 3600;
    if (::timerfd_settime(clockFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &timer, nullptr) != 0) {
        ::close(clockFd_);
        clockFd_ = -1;
        return;
    }
    clockNotifier_ = new QSocketNotifier(static_cast<qintptr>(clockFd_), QSocketNotifier::Read, this);
    connect(clockNotifier_, &QSocketNotifier::activated, this, &DayTurnWatch::ClockChanged);
}

void DayTurnWatch::ClockChanged() {
    std::uint64_t expirations = 0;
    // ECANCELED after a clock change; the timer must be set again to hear
    // the next one. A read that finds nothing leaves it as it is.
    if (::read(clockFd_, &expirations, sizeof expirations) < 0 && errno == EAGAIN) return;
    delete clockNotifier_;
    clockNotifier_ = nullptr;
    ::close(clockFd_);
    clockFd_ = -1;
    ArmClockChange();
    Check();
}

}  // namespace zv
