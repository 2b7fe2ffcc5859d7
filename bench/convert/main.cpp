// Brimsel on a plan file of 1,000,000 lines (load, convert, save, and the
// list released as the window closes) against GNU sed making the same
// conversion of a copy of the same file in place: CR LF and LF line ends read
// alike, every line written back with CR LF, ":0" put in front of the only
// colon of a line of the previous form and ":" after it. Both outputs are
// compared byte for byte. Wall-clock time, as sed is another process; sed's
// file is flushed to disk afterwards because Brimsel's save flushes its file.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/common/BenchRows.h"
#include "bench/common/PairedRounds.h"
#include "bench/common/SamplePlans.h"
#include "converter/PlanConverter.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/Files.h"

extern char** environ;

namespace {

using namespace zv::bench;

constexpr int kLines = 1000000;

// Brimsel without its window: nothing to show.
class QuietConverter : public brimsel::TPlanConverter {
protected:
    void ShowState(std::string_view, std::string_view) override {}
    void ShowMessage(std::string_view, std::string_view) override {}
};

// Four lines in five of the previous form ("day:text"), the rest already
// converted; one line in ten ends in LF alone.
std::string OldPlanFile() {
    std::vector<std::string> lines = SamplePlanLines(kLines, zv::EncodeDate(2000, 1, 1), 7300, 19990401);
    std::mt19937 random(5);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(kLines) * 32);
    for (std::string& line : lines) {
        if (random() % 5 != 0) {
            const std::size_t first = line.find(':'), second = line.find(':', first + 1);
            line = line.substr(0, first + 1) + line.substr(second + 1, line.size() - second - 2);
        }
        bytes += line;
        bytes += random() % 10 == 0 ? "\n" : "\r\n";
    }
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

bool RunSed(const std::string& path) {
    std::vector<std::string> arguments = {
        "sed", "-i", "-e", "s/\r$//", "-e", "s/^\\([^:]*\\):\\([^:]*\\)$/\\1:0:\\2:/", "-e", "s/$/\r/", path};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "sed", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::fsync(fd);
    ::close(fd);
    return true;
}

void Conversion(benchmark::State& run) {
    setenv("LC_ALL", "C", 1);  // sed reads bytes, not characters
    const std::string original = OldPlanFile();
    const std::string brimselFolder = RunFolder("zv-bench-brimsel"), sedFolder = RunFolder("zv-bench-sed");
    PairedRounds rounds;
    bool brimselFirst = true, compared = false;
    for (auto _ : run) {
        WriteFile(brimselFolder + "Plan.txt", original);
        WriteFile(sedFolder + "Plan.txt", original);
        double brimsel = 0, sed = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == brimselFirst) {
                if (chdir(brimselFolder.c_str()) != 0) run.SkipWithError("no folder");
                const double start = WallSeconds();
                QuietConverter converter;
                converter.StartWaiting();
                converter.LoadPlan();
                converter.ConvertLines();
                converter.SavePlan();
                converter.ReleaseLines();
                brimsel = WallSeconds() - start;
            } else {
                const double start = WallSeconds();
                if (!RunSed(sedFolder + "Plan.txt")) run.SkipWithError("sed failed");
                sed = WallSeconds() - start;
            }
        }
        brimselFirst = !brimselFirst;
        if (!compared) {
            compared = true;
            if (zv::ReadWholeFile(brimselFolder + "Plan.txt") != zv::ReadWholeFile(sedFolder + "Plan.txt"))
                run.SkipWithError("Brimsel and sed wrote different files");
        }
        rounds.Add(brimsel, sed);
        run.SetIterationTime(brimsel);
    }
    run.counters["brimsel_vs_sed"] = rounds.MedianRatio();
    ReportMilliseconds(60, "Brimsel, 1,000,000 lines (load, convert, save), vs sed doing the same", rounds,
                       Target::Below(1));
    std::error_code ignored;
    std::filesystem::remove_all(brimselFolder, ignored);
    std::filesystem::remove_all(sedFolder, ignored);
}
BENCHMARK(Conversion)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
