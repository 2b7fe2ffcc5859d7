// sync_once <base folder/> <calendar URL>: one round, then exits 0 when it
// went through. Today is the day number in ZV_TODAY when set.

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include "interop/SyncRound.h"
#include "platform/texts/DateTime.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: sync_once <base folder/> <calendar URL>\n");
        return 2;
    }
    if (const char* today = std::getenv("ZV_TODAY")) {
        const zv::TDateTime day = std::atof(today);
        zv::SetTodayForTesting([day] { return day; });
    }
    zv::DavClient client;
    zv::SyncRound round(client, zv::SyncTarget{argv[1], QUrl(QString::fromLocal8Bit(argv[2])), false});
    int code = 1;
    round.Start([&](const zv::SyncOutcome& outcome) {
        code = outcome.Kind == zv::SyncOutcome::Result::Done ? 0 : 1;
        if (code != 0) std::fprintf(stderr, "%s\n", outcome.Message.toLocal8Bit().constData());
        app.exit(code);
    });
    return app.exec();
}
