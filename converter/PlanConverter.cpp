#include "converter/PlanConverter.h"

#include "platform/texts/Files.h"

#include <algorithm>

namespace brimsel {

void TPlanConverter::StartWaiting() {
    Converted = false;
    ShowState("変換開始待ち", "変換開始");
    Lines = std::make_unique<zv::StringList>();
}

void TPlanConverter::ReleaseLines() { Lines.reset(); }

void TPlanConverter::LoadPlan() {
    if (zv::FileExists(kPlanFileName)) {
        Lines->LoadFromFile(kPlanFileName);
        return;
    }
    Lines->Clear();
    ShowMessage("Plan.txtがありません", "読み込みエラー");
}

void TPlanConverter::ConvertLines() {
    // Shown only if something repaints before the end; the loop runs in one
    // event, so normally the final texts replace these at once.
    ShowState("変換作業中", "変換中");
    for (int i = 0; i < Lines->Count(); ++i) {
        const std::string& line = Lines->Get(i);
        // Exactly one colon marks the previous form: the colon byte never
        // occurs inside a double-byte character, so counting bytes is safe.
        if (CountChar(line, ':') == 1) Lines->Put(i, InsertAtChar(line, ":0", ':') + ":");
    }
    ShowState("変換終了", "クリックで保存");
    Converted = true;
}

void TPlanConverter::SavePlan() { Lines->SaveToFile(kPlanFileName); }

int TPlanConverter::CountChar(std::string_view text, char c) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

std::string TPlanConverter::InsertAtChar(std::string_view text, std::string_view insertion, char c) {
    std::string out(text);
    out.insert(std::min(out.find(c), out.size()), insertion);
    return out;
}

}  // namespace brimsel
