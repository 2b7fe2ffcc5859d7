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
        Lines->LoadFromFile(path);
        ReadLines = Lines->Items();
        return;
    }
    Lines->Clear();
    ReadLines.clear();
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
    // A file written on Windows may be "PLAN.TXT": saved back under its own name.
    const std::string path = zv::PlanFilePath(std::string());
    // A compare-and-swap: the file is read again, and written only while it
    // is still what was read; another program's save in between starts it over.
    constexpr int kAttempts = 20;
    bool keptDamaged = false;
    for (int attempt = 1;; ++attempt) {
        const zv::FileStamp read = zv::StampOf(path);
        bool cutAtNul = false;
        if (zv::FileExists(path)) {
            std::vector<std::string> now = zv::ReadLineFile(path, &cutAtNul);
            if (now != ReadLines) {
                ReadLines = now;
                ConvertToCurrentForm(now);
                Lines->Items() = std::move(now);
            }
        }
        // Bytes after a NUL (a file of another encoding) are not lost unseen:
        // the old file is kept beside the new one, and the user told where.
        if (cutAtNul && !keptDamaged) {
            keptDamaged = true;
            const std::string copy = zv::KeepDamagedCopy(path);
            ShowMessage(std::string(zv::kDamagedCopyKept) + copy, zv::kDamagedCopyCaption);
        }
        if (zv::StampOf(path) == read && zv::SaveFileIfUnchanged(path, zv::JoinLines(Lines->Items()), read)) return;
        if (attempt == kAttempts) throw zv::StreamWriteError();
    }
}

}  // namespace brimsel
