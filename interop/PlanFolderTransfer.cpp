#include "interop/PlanFolderTransfer.h"

#include <unordered_map>

#include "platform/texts/AtomicFile.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/NumberText.h"
#include "platform/texts/StringList.h"
#include "schedule/PlanFile.h"
#include "schedule/PlanFileRecord.h"
#include "settings/OptionFile.h"

namespace zv {
namespace {

std::string PlanPathOf(const std::string& baseDir) { return PlanFilePath(baseDir); }

// Adds what lines holds beyond what plans holds, counted as a multiset.
void AddMissing(StringList& plans, const std::vector<std::string>& lines, FolderImport& done) {
    std::unordered_map<std::string_view, std::int64_t> present;
    for (const std::string& line : plans.Items()) ++present[line];
    std::vector<std::string> added;
    for (const std::string& line : lines) {
        auto there = present.find(line);
        if (there != present.end() && there->second > 0) {
            --there->second;
            ++done.AlreadyThere;
        } else {
            added.push_back(line);
        }
    }
    done.Added += static_cast<std::int64_t>(added.size());
    for (std::string& line : added) plans.Add(std::move(line));
}

void AppendCount(std::string& text, std::string_view what, std::int64_t count) {
    if (count == 0) return;
    if (!text.empty()) text += "、";
    text += std::string(what) + " " + IntToStr(count) + " 件";
}

}  // namespace

PlanExport ExportPlanFolder(const std::string& baseDir, std::optional<TDateTime> from) {
    StringList plans;
    LoadPlanFile(PlanPathOf(baseDir), plans);
    return ExportPlans(plans.Items(), from);
}

std::int16_t KeepDaysOf(const std::string& baseDir) {
    OptionValues values = DefaultOptionValues(baseDir);
    const std::string path = PathIgnoringCase(baseDir + kOptionFileName);
    if (!FileExists(path)) return values.KeepDays;
    // As Korvel reads it: what comes before a bad line counts, the rest
    // keeps its default.
    try {
        ReadOptionFile(path, values);
    } catch (const PlatformError&) {
    }
    return values.KeepDays;
}

FolderImport ImportIntoFolder(const std::string& baseDir, const std::vector<IcsSource>& files, TDateTime today) {
    const PlanWindow window{today, KeepDaysOf(baseDir)};
    std::vector<EventPlans> read;
    read.reserve(files.size());
    for (const IcsSource& file : files) read.push_back(ReadEventPlans(file.Bytes, file.Name, window));

    FolderImport done;
    const std::string path = PlanPathOf(baseDir);
    TakeBackInterruptedRewrite(path);
    StringList plans;
    bool cutAtNul = false;
    LoadPlanFile(path, plans, &cutAtNul);
    PlanFileRecord record;
    record.Loaded(path, plans.Items(), cutAtNul);
    for (const EventPlans& file : read) {
        AddMissing(plans, file.Lines, done);
        done.Read += file;
    }
    if (done.Added == 0) return done;

    // The save of the entry dialog's close: a compare-and-swap against what
    // others write meanwhile.
    if (!record.Save(plans, window.KeepDays, [&](const std::string& copy) { done.DamagedCopy = copy; }))
        throw StreamWriteError();
    return done;
}

void ChangeFolderPlans(const std::string& baseDir, const std::vector<std::string>& base,
                       const std::vector<std::string>& removed, const std::vector<std::string>& added) {
    std::unordered_map<std::string_view, std::int64_t> out;
    for (const std::string& line : removed) ++out[line];
    StringList plans;
    for (const std::string& line : base) {
        auto gone = out.find(line);
        if (gone != out.end() && gone->second > 0) {
            --gone->second;
            continue;
        }
        plans.Add(line);
    }
    for (const std::string& line : added) plans.Add(line);

    const std::string path = PlanPathOf(baseDir);
    PlanFileRecord record;
    record.Loaded(path, base);
    // The entry dialog's save: a compare-and-swap against what others write
    // meanwhile, merged with it.
    if (!record.Save(plans, KeepDaysOf(baseDir), [](const std::string&) {})) throw StreamWriteError();
}

std::string ExportReport(const PlanExport& done) {
    std::string text = "予定 " + IntToStr(done.Events) + " 件を書き出しました。";
    std::string skipped;
    AppendCount(skipped, "予定の形でない行", done.NotPlanLines);
    if (!skipped.empty()) text += "\n書き出さなかったもの: " + skipped;
    if (done.BeforeFrom > 0) text += "\n開始日より前の予定 " + IntToStr(done.BeforeFrom) + " 件は対象外です。";
    return text;
}

std::string ImportReport(const FolderImport& done) {
    const EventPlans& read = done.Read;
    std::string text = "予定 " + IntToStr(read.Events) + " 件から " + IntToStr(done.Added) + " 行を読み込みました。";
    if (done.AlreadyThere > 0) text += "\nすでにある " + IntToStr(done.AlreadyThere) + " 行は加えていません。";
    std::string skipped;
    AppendCount(skipped, "取り消された予定", read.Cancelled);
    AppendCount(skipped, "ToDo", read.Tasks);
    AppendCount(skipped, "メモ (VJOURNAL)", read.Journals);
    AppendCount(skipped, "日付のない予定", read.NoStart);
    AppendCount(skipped, "時間帯の分からない予定", read.UnknownZone);
    AppendCount(skipped, "保存期間より前の予定", read.Past);
    if (!skipped.empty()) text += "\n読み込まなかったもの: " + skipped;
    if (read.Truncated > 0)
        text += "\n繰り返しの多い予定 " + IntToStr(read.Truncated) + " 件は " + IntToStr(kMaxLinesPerEvent) +
                " 行までにしました。";
    if (done.DamagedCopy) {
        text += '\n';
        text += DamagedCopyMessage(*done.DamagedCopy);
    }
    return text;
}

}  // namespace zv
