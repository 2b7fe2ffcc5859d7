// Korvel's windows opened on the largest input they take:
//
// - The entry dialog on a day with 100,000 plans: its set-up (splitting the
//   day's lines off the plan list) and the first painting of the day list,
//   against copying the plan list and reading every line's fields, which no
//   set-up can skip. Thread CPU time: nothing waits.
// - The About window with a Help.TXT of 16 MiB, the most its text area takes,
//   as one line and as short lines: created, shown and painted, against
//   reading the file as lines and decoding them to one text. Wall-clock time,
//   since both sides read the file; the two sides take turns going first.
//
// Qt runs with the offscreen platform, so the figures need no display; the
// application object is Korvel's own (title, translations, font names).

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPlainTextEdit>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/BenchRows.h"
#include "bench/common/OffscreenWindows.h"
#include "bench/common/PairedRounds.h"
#include "bench/common/SamplePlans.h"
#include "calendar/CalendarControls.h"
#include "calendar/CalendarState.h"
#include "forms/AboutWindow.h"
#include "forms/EntryDialog.h"
#include "forms/WrappedTextView.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/StringList.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/WidgetText.h"
#include "schedule/PlanLine.h"

namespace {

using namespace zv::bench;

constexpr int kPlans = 100000;

// ---- the entry dialog ----

void EntryDialogSetUp(benchmark::State& run) {
    const std::uint16_t year = 2024, month = 3, day = 15;
    const zv::TDateTime selected = zv::EncodeDate(year, month, day);
    zv::NoCalendarControls controls;
    zv::TCalendarState state(controls);
    state.SelectedDate = selected;
    state.SelectedYear = year;
    state.SelectedMonth = month;
    state.SelectedDay = day;
    // Every plan on the selected day.
    for (std::string& line : SamplePlanLines(kPlans, selected, 1, 20240601)) state.Plans().Add(std::move(line));

    zv::ExceptionBoxRecorder failures;  // a failing set-up must not wait for a click
    PairedRounds rounds;
    bool dialogFirst = true;
    for (auto _ : run) {
        double dialog = 0, baseline = 0;
        int listed = 0;
        std::unique_ptr<zv::TFormInput> shown;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == dialogFirst) {
                const double start = ThreadCpuSeconds();
                shown = std::make_unique<zv::TFormInput>(state, nullptr);
                shown->Timer1Timer();  // the set-up, without waiting for its timer
                if (!ShowUntilPainted(*shown, *shown->ListBoxP1->viewport())) run.SkipWithError("not painted");
                dialog = ThreadCpuSeconds() - start;
                listed = shown->ListBoxP1->model()->rowCount();
            } else {
                const double start = ThreadCpuSeconds();
                zv::StringList copy;
                copy.Assign(state.Plans());
                std::int64_t days = 0;
                for (const std::string& line : copy.Items()) days += zv::ViewPlanLine(line).DayNumber;
                benchmark::DoNotOptimize(days);
                baseline = ThreadCpuSeconds() - start;
            }
        }
        dialogFirst = !dialogFirst;
        shown->close();
        shown.reset();
        if (listed != kPlans || !failures.Shown().empty()) run.SkipWithError("the day list is not whole");
        rounds.Add(dialog, baseline);
        run.SetIterationTime(dialog);
    }
    run.counters["setup_vs_reading"] = rounds.MedianRatio();
    ReportMilliseconds(44, "entry dialog set-up and first paint, 100,000 plans on the day, vs copying and reading them",
                       rounds, Target::AtMost(3.5));
}
BENCHMARK(EntryDialogSetUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// ---- the About window ----

std::string& HelpFolder() {
    static std::string folder;
    return folder;
}

// Help.TXT of as many bytes as the text area takes, made of piece repeated.
void WriteHelp(const std::string& piece, bool breakAfterEachPiece) {
    std::string bytes;
    const std::string unit = piece + (breakAfterEachPiece ? "\r\n" : "");
    while (bytes.size() + unit.size() + 2 <= zv::kMemoLimitBytes) bytes += unit;
    std::ofstream(HelpFolder() + zv::kHelpFileName, std::ios::binary) << bytes;
}

// What the window must do in any case: the file's lines as one text.
std::size_t ReadAndDecode() {
    const std::vector<std::string> lines = zv::ReadLineFile(HelpFolder() + zv::kHelpFileName);
    std::string joined;
    for (const std::string& line : lines) {
        if (&line != &lines.front()) joined += '\n';
        joined += line;
    }
    return static_cast<std::size_t>(zv::TextFromCp932(joined).size());
}

void AboutWindow(benchmark::State& run, bool oneLine) {
    WriteHelp("wrap these words ", !oneLine);
    zv::ExceptionBoxRecorder failures;
    PairedRounds rounds;
    bool windowFirst = true;
    for (auto _ : run) {
        double window = 0, baseline = 0;
        std::size_t shownSize = 0, readSize = 0;
        std::unique_ptr<zv::TFormInfo> about;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == windowFirst) {
                const double start = WallSeconds();
                about = std::make_unique<zv::TFormInfo>(HelpFolder(), nullptr);
                about->ShowInFront();
                if (!ShowUntilPainted(*about, *about->Memo1->viewport())) run.SkipWithError("not painted");
                window = WallSeconds() - start;
                shownSize = static_cast<std::size_t>(about->Memo1->toPlainText().size());
            } else {
                const double start = WallSeconds();
                readSize = ReadAndDecode();
                baseline = WallSeconds() - start;
            }
        }
        windowFirst = !windowFirst;
        about.reset();
        if (shownSize != readSize || !failures.Shown().empty()) run.SkipWithError("the help text is not whole");
        rounds.Add(window, baseline);
        run.SetIterationTime(window);
    }
    run.counters["window_vs_reading"] = rounds.MedianRatio();
    ReportMilliseconds(oneLine ? 45 : 46,
                       oneLine ? "About window shown, Help.TXT one line of 16 MiB, vs reading and decoding it"
                               : "  the same, 16 MiB of short lines",
                       rounds, Target::AtMost(oneLine ? 3.0 : 2.0));
}
void AboutOneLongLine(benchmark::State& run) { AboutWindow(run, true); }
void AboutShortLines(benchmark::State& run) { AboutWindow(run, false); }
BENCHMARK(AboutOneLongLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(AboutShortLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// The help text a user has (about 3 KB of short lines) in the About window's
// own text view, against a plain QPlainTextEdit of the text area's size
// showing the same text, both read, decoded and painted.
void AboutUsualHelp(benchmark::State& run) {
    std::string bytes;
    while (bytes.size() < 3000) bytes += zv::Sjis("予定を入力するには日付をダブルクリックします。") + "\r\n";
    std::ofstream(HelpFolder() + zv::kHelpFileName, std::ios::binary) << bytes;
    zv::ExceptionBoxRecorder failures;
    PairedRounds rounds;
    for (auto _ : run) {
        const double t0 = WallSeconds();
        auto about = std::make_unique<zv::TFormInfo>(HelpFolder(), nullptr);
        about->ShowInFront();
        if (!ShowUntilPainted(*about, *about->Memo1->viewport())) run.SkipWithError("not painted");
        const double t1 = WallSeconds();
        const QSize area = about->Memo1->size();
        about.reset();
        const double t2 = WallSeconds();
        QPlainTextEdit plain;
        plain.setReadOnly(true);
        plain.resize(area);
        const std::vector<std::string> lines = zv::ReadLineFile(HelpFolder() + zv::kHelpFileName);
        QStringList texts;
        for (const std::string& line : lines) texts << zv::TextFromCp932(line);
        plain.setPlainText(texts.join(QLatin1Char('\n')));
        plain.show();
        if (!ShowUntilPainted(plain, *plain.viewport())) run.SkipWithError("not painted");
        const double t3 = WallSeconds();
        rounds.Add(t1 - t0, t3 - t2);
        run.SetIterationTime(t1 - t0);
    }
    if (!failures.Shown().empty()) run.SkipWithError("the help text was refused");
    run.counters["window_vs_plain_edit"] = rounds.MedianRatio();
    ReportMilliseconds(47, "  About window shown, 3 KB Help.TXT, vs a QPlainTextEdit showing it", rounds,
                       Target::None());
}
BENCHMARK(AboutUsualHelp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenWindows();
    zv::Application app(argc, argv, "Zelvanto");
    HelpFolder() = RunFolder("zv-bench-windows");
    const int result = RunBenchmarks(argc, argv, {HelpFolder()});
    RemoveOwnRuntimeFolder();
    return result;
}
