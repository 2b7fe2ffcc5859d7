#include "schedule/DayPlanEditor.h"

#include <algorithm>
#include <cmath>

#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/NumberText.h"
#include "schedule/PlanLine.h"

namespace zv {
namespace {

constexpr int kMaxLeadDays = 100;

void ShowColonRefused(DayPlanView& view) { view.ShowMessage(Sjis(": は使用できません"), Sjis("文字列エラー")); }

}  // namespace

DayPlanEditor::DayPlanEditor(DayPlanView& view, DayPlanHost host) : view_(view), host_(host) {}

std::int32_t DayPlanEditor::CountChar(std::string_view text, char ch) {
    return static_cast<std::int32_t>(std::count(text.begin(), text.end(), ch));
}

void DayPlanEditor::OpenDayPlans() {
    // Stopped first, so that a set-up failing on a bad plan line is not rerun
    // (and shown again) on every tick.
    view_.DisableSetupTimer();
    if (stage_ != Stage::Created) return;
    stage_ = Stage::Editing;
    OtherPlans.emplace();
    DayPlans.emplace();
    InputDate = host_.SelectedDate;
    InputYear = host_.SelectedYear;
    InputMonth = host_.SelectedMonth;
    InputDay = host_.SelectedDay;
    view_.SetCaption(DateCaption({InputYear, InputMonth, InputDay}) + Sjis("の予定入力"));
    OtherPlans->Assign(host_.PlanList);
    SplitDayPlans(InputDate);
}

void DayPlanEditor::SplitDayPlans(TDateTime day) {
    if (!IsOpen()) return;
    // Lines are appended, never cleared: the set-up runs this once on empty
    // lists, and a second run could then only move more lines, never lose any.
    // The lines that stay are moved up over the gaps as the walk goes, in one
    // pass: erasing each moved line on its own would shift the rest each time.
    auto& others = OtherPlans->Items();
    std::size_t at = 0;    // the next line to look at
    std::size_t kept = 0;  // lines before this one stay in OtherPlans
    // Closes the gap also when a line fails to convert, so that it and the
    // lines after it stay in OtherPlans in their order.
    struct CloseGap {
        std::vector<std::string>& lines;
        const std::size_t& kept;
        const std::size_t& at;
        ~CloseGap() {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kept),
                        lines.begin() + static_cast<std::ptrdiff_t>(at));
        }
    } closeGap{others, kept, at};
    while (at < others.size()) {
        std::string& line = others[at];
        if (!IsBlankPlanLine(line)) {
            const PlanLineView plan = ViewPlanLine(line);
            if (static_cast<double>(plan.DayNumber) == day) {
                DayItems.emplace_back(plan.PlanText);
                DayPlans->Add(std::move(line));
                ++at;
                view_.AddItem(DayItems.back());
                continue;
            }
        }
        if (kept != at) others[kept] = std::move(line);
        ++kept;
        ++at;
    }
}

void DayPlanEditor::SelectDayPlan() {
    const int index = view_.SelectedIndex();
    if (index < 0 || !IsOpen()) return;
    const SDataSet data = SplitPlanLine(DayPlans->Get(index));
    view_.SetPlanText(data.PlanText);
    view_.SetConsecutiveDays(1);
    // The up-down holds 0 to 100 only; a hand-edited file may hold more or less.
    view_.SetLeadDays(std::clamp(data.Number, 0, kMaxLeadDays));
}

void DayPlanEditor::AddDayPlan() {
    if (!IsOpen()) return;
    const std::string text = view_.PlanText();
    if (CountChar(text, ':') != 0) {
        ShowColonRefused(view_);
        return;
    }
    if (text.empty()) {
        view_.ShowMessage(Sjis("予定が入力されていません"), Sjis("追加エラー"));
        return;
    }
    const int days = view_.ConsecutiveDays();
    const int lead = view_.LeadDays();
    for (int n = 0; n < days; ++n) {
        std::string item;
        std::string line;
        if (n == 0) {
            item = DisplayText(text, lead);
            line = FormatPlanLine(InputDayNumber(0), lead, text);
        } else {
            item = text + " " + IntToStr(n) + Sjis("日後の予定");
            line = FormatPlanLine(InputDayNumber(n), 0, text);
        }
        DayItems.push_back(item);
        view_.AddItem(item);
        DayPlans->Add(std::move(line));
    }
    view_.SetConsecutiveDays(1);
    view_.SetLeadDays(0);
    view_.SetPlanText(std::string());
}

int DayPlanEditor::SelectedOrTold(const std::string& title) {
    const int index = view_.SelectedIndex();
    if (index >= 0 && IsOpen()) return index;
    view_.ShowMessage(Sjis("予定が選択されていません"), title);
    return -1;
}

void DayPlanEditor::RewriteDayPlan() {
    const std::string title = Sjis("書き換え確認");
    const int index = SelectedOrTold(title);
    if (index < 0) return;
    const std::string text = view_.PlanText();
    if (CountChar(text, ':') != 0) {
        ShowColonRefused(view_);
        return;
    }
    if (!view_.Confirm(Sjis("予定＜") + DayItemAt(index) + Sjis("＞を書き換えます"), title)) return;
    const int lead = view_.LeadDays();
    const std::string item = DisplayText(text, lead);
    DayItems[static_cast<std::size_t>(index)] = item;
    view_.SetItem(index, item);
    // Always the edited day, also for an entry added for a following day.
    DayPlans->Put(index, FormatPlanLine(InputDayNumber(0), lead, text));
}

void DayPlanEditor::DeleteDayPlan() {
    const std::string title = Sjis("削除確認");
    const int index = SelectedOrTold(title);
    if (index < 0) return;
    if (!view_.Confirm(Sjis("予定＜") + DayItemAt(index) + Sjis("＞を削除します"), title)) return;
    DayPlans->Delete(index);
    DayItems.erase(DayItems.begin() + index);
    view_.DeleteItem(index);
}

void DayPlanEditor::CommitDayPlans() {
    if (!IsOpen()) return;
    // Merged into a copy, so that a failing sort leaves the editor's lists
    // as they were and a repeated commit cannot add the day's lines twice.
    StringList merged;
    merged.Assign(*OtherPlans);
    for (const std::string& line : DayPlans->Items()) merged.Add(line);
    merged.Sort();
    Committed = std::move(merged);
    view_.CloseDialog();
}

void DayPlanEditor::Cancel() { view_.CloseDialog(); }

void DayPlanEditor::CloseDayPlans() {
    OtherPlans.reset();
    DayPlans.reset();
    DayItems.clear();
    stage_ = Stage::Closed;
}

const std::string& DayPlanEditor::DayItemAt(int index) const {
    // Checked here, before anything changes, so that both lists stay in step.
    if (index < 0 || static_cast<std::size_t>(index) >= DayItems.size() || index >= DayPlans->Count())
        throw ListIndexError(index);
    return DayItems[static_cast<std::size_t>(index)];
}

std::string DayPlanEditor::DisplayText(const std::string& text, int leadDays) const {
    if (leadDays == 0) return text;
    return text + " " + IntToStr(leadDays) + Sjis("日前から表示");
}

std::int64_t DayPlanEditor::InputDayNumber(int offset) const {
    return static_cast<std::int64_t>(std::trunc(InputDate + offset));
}

}  // namespace zv
