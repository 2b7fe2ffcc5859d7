// zv-samplemaker <folder> [--plans] [--force]
// Prepares a base directory for Korvel: Panel.bmp, Wall.jpg and Help.TXT, and
// with --plans a Plan.txt with a few plans around today.

#include "tools/samplemaker/SampleFolder.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

constexpr const char* kUsage =
    "usage: zv-samplemaker <folder> [--plans] [--force]\n"
    "  Writes Panel.bmp, Wall.jpg and Help.TXT into <folder> where they are missing.\n"
    "  --plans  also writes a Plan.txt with a few plans around today, unless one exists\n"
    "  --force  replaces existing pictures and help text (never Plan.txt or Option.dat)\n";

}  // namespace

int main(int argc, char** argv) {
    const char* folder = nullptr;
    zv::SampleOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plans") == 0) {
            options.plans = true;
        } else if (std::strcmp(argv[i], "--force") == 0) {
            options.force = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argv[i][0] != '-' && folder == nullptr) {
            folder = argv[i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (folder == nullptr || folder[0] == '\0') {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Nothing is shown: drawing needs fonts but no screen, so the program
    // never waits on (or fails with) the user's display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    try {
        const zv::SampleReport report = zv::MakeSampleFolder(QFile::decodeName(folder), options);
        for (const std::string& name : report.written) std::printf("zv-samplemaker: wrote %s\n", name.c_str());
        for (const std::string& name : report.kept) std::printf("zv-samplemaker: kept %s\n", name.c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zv-samplemaker: %s\n", error.what());
        return 1;
    }
}
