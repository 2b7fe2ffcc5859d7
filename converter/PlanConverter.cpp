#include "converter/PlanConverter.h"

#include "platform/texts/AtomicFile.h"
#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "schedule/PlanFile.h"
#include "schedule/PlanLine.h"

namespace brimsel {

void TPlanConverter::StartWaiting() {
    Converted = false;
    ShowState("変換開始待ち", "変換開始");
    Lines = std::make_unique<zv::StringList>();
}

void TPlanConverter::ReleaseLines() { Lines.reset(); }

void TPlanConverter::LoadPlan() {
    const std::string path = zv::PlanFilePath(std::string());
    if (zv::FileExists(path)) {
        // A rewrite in place that was killed half-way is finished first.
        zv::TakeBackInterruptedRewrite(path);
        bool cutAtNul = false;
        Lines->Items() = zv::ReadLineFile(path, &cutAtNul);
        ReadLines.Items() = Lines->Items();
        Record.Loaded(path, ReadLines.Items(), cutAtNul);
        return;
    }
    Lines->Clear();
    ReadLines.Clear();
    // No file is a file of no lines: one written before the save is taken in.
    Record.Loaded(path, {});
    ShowMessage("Plan.txtがありません", "読み込みエラー");
}

void TPlanConverter::ConvertLines() {
    // Shown only if something repaints before the end; the loop runs in one
    // event, so normally the final texts replace these at once.
    ShowState("変換作業中", "変換中");
    ConvertToCurrentForm(Lines->Items());
    ShowState("変換終了", "クリックで保存");
    Converted = true;
}

void TPlanConverter::ConvertToCurrentForm(std::vector<std::string>& lines) {
    // Exactly one colon marks the previous form: the colon byte never occurs
    // inside a double-byte character, so counting bytes is safe. Each line is
    // changed where it lies, in one pass that finds its first colon and
    // stops at a second.
    for (std::string& line : lines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || line.find(':', colon + 1) != std::string::npos) continue;
        const std::string_view view(line);
        line = zv::FormatPlanLine(view.substr(0, colon), 0, view.substr(colon + 1));
    }
}

void TPlanConverter::SavePlan() {
    // A compare-and-swap: the file is read again, and written only while it
    // is still what was read; another program's save in between starts it over.
    constexpr int kAttempts = 20;
    bool keptDamaged = false;
    for (int attempt = 1;; ++attempt) {
        // The record merges the file as it is now with ReadLines unchanged:
        // what comes back is the file itself, converted as a whole.
        if (Record.TakeInChangesOnDisk(ReadLines)) {
            Lines->Items() = ReadLines.Items();
            ConvertToCurrentForm(Lines->Items());
        }
        // Bytes after a NUL (a file of another encoding) are not lost unseen:
        // the old file is kept beside the new one, and the user told where.
        if (!keptDamaged) {
            if (const std::optional<std::string> copy = Record.KeepDamagedCopy()) {
                keptDamaged = true;
                ShowMessage(zv::DamagedCopyMessage(*copy), zv::kDamagedCopyCaption);
            }
        }
        if (Record.WriteIfUnchanged(Lines->Items())) return;
        if (attempt == kAttempts) throw zv::StreamWriteError();
    }
}

}  // namespace brimsel
