#pragma once
// Rounds of sync run to their end in the test's event loop, plan lines of
// "today" and after, and what the server holds read as plan lines.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interop/DavClient.h"
#include "interop/EventPlans.h"
#include "interop/PlanEvents.h"
#include "interop/SyncRound.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/NumberText.h"
#include "tests/support/TempFolder.h"
#include "tests/sync/Radicale.h"

namespace zv::test {

inline QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "sync_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

inline TDateTime PinnedDay() { return EncodeDate(2026, 11, 18); }

// "day:lead:text:" for the day offset days after the pinned today.
inline std::string Plan(int offset, const std::string& text, int lead = 0) {
    return IntToStr(static_cast<std::int64_t>(PinnedDay()) + offset) + ":" + IntToStr(lead) + ":" + text + ":";
}

// meanwhile, when given, runs every 20 ms while the round is under way;
// requestTimeoutMs, when given, is how long a request may go unanswered.
inline SyncOutcome RunRound(const std::string& baseDir, const QUrl& calendar, bool allowMassDeletion = false,
                            std::optional<QString> password = std::nullopt, const std::function<void()>& meanwhile = {},
                            int timeoutMs = 60000, int requestTimeoutMs = 0) {
    App();
    DavClient client;
    if (requestTimeoutMs > 0) client.SetTimeoutMs(requestTimeoutMs);
    client.SetUser("test");
    client.SetPassword(password);
    SyncRound round(client, SyncTarget{baseDir, calendar, allowMassDeletion});
    SyncOutcome outcome;
    outcome.Kind = SyncOutcome::Result::Failed;
    outcome.Message = "the round never ended";
    QEventLoop loop;
    bool ended = false;
    round.Start([&](const SyncOutcome& done) {
        outcome = done;
        ended = true;
        loop.quit();
    });
    QTimer poll;
    if (meanwhile) {
        QObject::connect(&poll, &QTimer::timeout, meanwhile);
        poll.start(20);
    }
    if (!ended) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return outcome;
}

inline std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Plan.txt's plan lines (those a sync takes), sorted.
inline std::vector<std::string> PlanLines(const std::string& baseDir) {
    if (!std::filesystem::exists(baseDir + "Plan.txt")) return {};
    std::vector<std::string> lines;
    for (std::string& line : ReadLineFile(baseDir + "Plan.txt"))
        if (IsPlanEventLine(line)) lines.push_back(std::move(line));
    return Sorted(lines);
}

inline void WritePlans(const std::string& baseDir, const std::vector<std::string>& lines) {
    WriteLineFile(baseDir + "Plan.txt", lines);
}

// Every plan line the server's events give, and how many events it holds.
inline std::vector<std::string> ServerLines(const Radicale& server) {
    std::vector<std::string> lines;
    for (const std::string& body : server.EventBodies()) {
        const EventPlans plans = ReadEventPlans(body, "server", PlanWindow{PinnedDay(), 0});
        lines.insert(lines.end(), plans.Lines.begin(), plans.Lines.end());
    }
    return Sorted(lines);
}

// A test with a Radicale server of its own, started, and today pinned.
class ServerTest : public ::testing::Test {
protected:
    explicit ServerTest(bool withPassword = false) : server(serverFolder.PathOf("radicale"), withPassword) {}
    void SetUp() override {
        SetTodayForTesting([] { return PinnedDay(); });
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override { SetTodayForTesting(nullptr); }

    TempFolder serverFolder;
    Radicale server;
};

}  // namespace zv::test
