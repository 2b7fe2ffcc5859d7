// CalDAV sync against a Radicale server this program starts on 127.0.0.1:
// a first sync of 10,000 plans (ZV_BENCH_SYNC_PLANS: another number) into an empty calendar against the same
// number of plain PUTs (same bodies, as many at once), and a round with
// nothing changed against one listing of the calendar's versions. Both
// wait for another process: wall-clock time, the two sides taking turns.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/BenchRows.h"
#include "bench/common/PairedRounds.h"
#include "bench/common/SamplePlans.h"
#include "interop/PlanEvents.h"
#include "interop/SyncRound.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/LineFile.h"

namespace {

namespace fs = std::filesystem;
using namespace zv::bench;

// Radicale checks each new event's UID against every event of its calendar,
// so a PUT costs more the fuller the calendar is; the server runs with
// radicale_uid_index.py's storage, which remembers the UIDs instead.
// ZV_BENCH_SYNC_PLANS sets another size.
int PlanCount() {
    const char* count = std::getenv("ZV_BENCH_SYNC_PLANS");
    return count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : 10000;
}
const int kPlans = PlanCount();
const zv::TDateTime kToday = zv::EncodeDate(2027, 1, 1);

fs::path Folder() {
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / ("zv-bench-sync-" + std::to_string(getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

class Server {
public:
    Server() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        std::ofstream(Folder() / "config")
            << "[server]\nhosts = 127.0.0.1:" << port_
            << "\n[storage]\ntype = radicale_uid_index\nfilesystem_folder = " << (Folder() / "storage").string()
            << "\n[auth]\ntype = none\n[rights]\ntype = authenticated\n"
               "[logging]\nlevel = error\n[web]\ntype = none\n";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PYTHONPATH", ZV_BENCH_SYNC_DIR);
        process_.setProcessEnvironment(environment);
        process_.start("radicale", {"--config", QString::fromStdString((Folder() / "config").string())});
        for (int i = 0; i < 400; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port_);
            if (socket.waitForConnected(50)) break;
            process_.waitForFinished(50);
        }
    }
    ~Server() {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    // A new empty calendar.
    QUrl NewCalendar() {
        // Appended, not "c" + to_string(): GCC 12 warns of a memcpy overlap there.
        std::string name = "c";
        name += std::to_string(++made_);
        const fs::path path = Folder() / "storage/collection-root/bench" / name;
        fs::create_directories(path);
        std::ofstream(path / ".Radicale.props") << R"({"tag": "VCALENDAR"})";
        return QUrl(QStringLiteral("http://127.0.0.1:%1/bench/%2/").arg(port_).arg(QString::fromStdString(name)));
    }

private:
    quint16 port_ = 0;
    int made_ = 0;
    QProcess process_;
};

std::unique_ptr<Server> theServer;
Server& TheServer() {
    if (!theServer) theServer = std::make_unique<Server>();
    return *theServer;
}

std::vector<std::string> Plans() { return SamplePlanLines(kPlans, kToday, 700, 20270101); }

// A fresh base folder holding lines as Plan.txt.
std::string BaseWith(const std::vector<std::string>& lines) {
    static int made = 0;
    const fs::path base = Folder() / ("base" + std::to_string(++made));
    fs::create_directories(base);
    zv::WriteLineFile((base / "Plan.txt").string(), lines);
    return base.string() + "/";
}

zv::SyncOutcome Round(const std::string& base, const QUrl& calendar) {
    zv::DavClient client;
    zv::SyncRound round(client, zv::SyncTarget{base, calendar, false});
    zv::SyncOutcome outcome;
    QEventLoop loop;
    round.Start([&](const zv::SyncOutcome& done) {
        outcome = done;
        loop.quit();
    });
    loop.exec();
    return outcome;
}

// The baseline: each plan's event PUT as it is, kParallel at once.
int PlainPuts(const std::vector<std::string>& lines, const QUrl& calendar) {
    zv::DavClient client;
    std::size_t next = 0;
    int done = 0, created = 0;
    QEventLoop loop;
    std::function<void()> send = [&] {
        while (next < lines.size() && client.InFlight() < zv::SyncRound::kParallel) {
            const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
            const std::string body = zv::PlanEventCalendar(lines[next++], name.toStdString()).value_or("");
            client.Send("PUT", calendar.resolved(QUrl(name + ".ics")),
                        {{"If-None-Match", "*"}, {"Content-Type", "text/calendar; charset=utf-8"}},
                        QByteArray::fromStdString(body), [&](const zv::DavReply& reply) {
                            ++done;
                            if (reply.Status == 201) ++created;
                            if (done == static_cast<int>(lines.size())) return loop.quit();
                            send();
                        });
        }
    };
    send();
    loop.exec();
    return created;
}

// The folder and calendar of the last first sync that went through, for the
// idle round to go on from.
struct Synced {
    std::string Base;
    QUrl Calendar;
};
std::optional<Synced> lastSynced;

void FirstSync(benchmark::State& run) {
    const std::vector<std::string> lines = Plans();
    PairedRounds rounds;
    bool syncFirst = true;
    for (auto _ : run) {
        double synced = 0, baseline = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const QUrl calendar = TheServer().NewCalendar();
            if ((turn == 0) == syncFirst) {
                const std::string base = BaseWith(lines);
                const double start = WallSeconds();
                const zv::SyncOutcome outcome = Round(base, calendar);
                synced = WallSeconds() - start;
                if (outcome.Kind != zv::SyncOutcome::Result::Done || outcome.Sent != kPlans) {
                    run.SkipWithError("the first sync did not send every plan");
                } else {
                    lastSynced = Synced{base, calendar};
                }
            } else {
                const double start = WallSeconds();
                if (PlainPuts(lines, calendar) != kPlans) run.SkipWithError("plain PUTs failed");
                baseline = WallSeconds() - start;
            }
        }
        syncFirst = !syncFirst;
        rounds.Add(synced, baseline);
        run.SetIterationTime(synced);
    }
    if (run.error_occurred()) return;  // no row of figures that measured a failure
    ReportRow({120, "CalDAV first sync of " + std::to_string(kPlans) + " plans into Radicale, vs as many plain PUTs",
               Milliseconds(rounds.MedianMeasured()), Milliseconds(rounds.MedianBaseline()), rounds.MedianRatio(),
               Target::AtMost(1.5)});
}

void IdleRound(benchmark::State& run) {
    if (!lastSynced) {
        const Synced fresh{BaseWith(Plans()), TheServer().NewCalendar()};
        if (Round(fresh.Base, fresh.Calendar).Sent != kPlans) run.SkipWithError("the first sync failed");
        lastSynced = fresh;
    }
    const auto [base, calendar] = *lastSynced;
    zv::DavClient client;
    PairedRounds rounds;
    for (auto _ : run) {
        double start = WallSeconds();
        const zv::SyncOutcome outcome = Round(base, calendar);
        const double idle = WallSeconds() - start;
        if (outcome.Sent != 0 || outcome.LocalChanges != 0) run.SkipWithError("an idle round changed something");
        start = WallSeconds();
        QEventLoop loop;
        client.Send("PROPFIND", calendar, {{"Depth", "1"}},
                    "<?xml version=\"1.0\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/></d:prop></d:propfind>",
                    [&](const zv::DavReply&) { loop.quit(); });
        loop.exec();
        rounds.Add(idle, WallSeconds() - start);
        run.SetIterationTime(idle);
    }
    if (run.error_occurred()) return;
    ReportRow(
        {121,
         "CalDAV round with nothing changed, " + std::to_string(kPlans) + " plans, vs one listing of their versions",
         Milliseconds(rounds.MedianMeasured()), Milliseconds(rounds.MedianBaseline()), rounds.MedianRatio(),
         Target::AtMost(2)});
}

BENCHMARK(FirstSync)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(IdleRound)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zv::SetTodayForTesting([] { return kToday; });
    const int result = RunBenchmarks(argc, argv);
    theServer.reset();  // stopped before its folder goes
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return result;
}
