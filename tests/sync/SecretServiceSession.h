#pragma once
// A secret service of the test's own: a D-Bus session and
// gnome-keyring-daemon, unlocked, in the test's runtime folder. Start it
// before anything in the program asks for the session bus: Qt keeps the
// first connection it makes.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>

#include <unistd.h>

namespace zv::test {

class SecretServiceSession {
public:
    SecretServiceSession() = default;
    SecretServiceSession(const SecretServiceSession&) = delete;
    SecretServiceSession& operator=(const SecretServiceSession&) = delete;
    ~SecretServiceSession() {
        for (QProcess* process : {&keyring_, &bus_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) process->kill();
            process->waitForFinished(5000);
        }
    }

    // Both started, DBUS_SESSION_BUS_ADDRESS naming the bus, and the
    // keyring answering on it; false when one of them did not come up.
    bool Start() {
        // Each in a session of its own: the keyring's end signals its whole
        // process group, which must not be the test's.
        for (QProcess* process : {&bus_, &keyring_}) process->setChildProcessModifier([] { ::setsid(); });
        bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!bus_.waitForStarted(10000) || !Until([&] { return bus_.canReadLine(); })) return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.readLine().trimmed());
        keyring_.start("gnome-keyring-daemon", {"--unlock", "--components=secrets", "--foreground"});
        if (!keyring_.waitForStarted(10000)) return false;
        keyring_.write("test-keyring-password");
        keyring_.closeWriteChannel();
        return Until([] {
            QDBusConnection session = QDBusConnection::sessionBus();
            return session.isConnected() && session.interface()->isServiceRegistered("org.freedesktop.secrets");
        });
    }

private:
    template <typename Condition>
    static bool Until(Condition condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > 20000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    QProcess bus_, keyring_;
};

}  // namespace zv::test
