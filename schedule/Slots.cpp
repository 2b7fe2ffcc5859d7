#include "schedule/Slots.h"

#include <algorithm>
#include <cmath>

#include "platform/texts/CodePage932.h"
#include "platform/texts/NumberText.h"
#include "schedule/PlanLine.h"

namespace zv {
namespace {

// The countdown's fixed parts, converted once: CollectSlots runs on every
// refresh over every plan line.
const std::string& RemainingPrefix() {
    static const std::string text = Sjis(" 残り");
    return text;
}

const std::string& DaySuffix() {
    static const std::string text = Sjis("日");
    return text;
}

// The day field read again as a real number, which refuses some integer
// texts ("$1F"). A plain run of digits reads as the integer it already gave:
// the real-number conversion costs more than the rest of the line's reading.
double DayAsReal(const PlanLineView& plan) {
    const std::string_view text = plan.DayText;
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digitsOnly ? plan.DayNumber : StrToFloat(text);
}

void AddIfDue(std::string_view text, double day, double start, TDateTime target, StringList& slot) {
    if (!(start <= target && target <= day)) return;
    if (target == day) {
        slot.Add(std::string(text));
        return;
    }
    // nearbyint rounds ties to even in the default rounding mode; with whole
    // day numbers the difference is exact anyway.
    const auto left = static_cast<std::int64_t>(std::nearbyint(day - target));
    std::string shown;
    shown.reserve(text.size() + 16);
    shown.append(text);
    shown += RemainingPrefix();
    shown += IntToStr(left);
    shown += DaySuffix();
    slot.Add(std::move(shown));
}

}  // namespace

void CollectSlots(const StringList& plans, TDateTime target1, TDateTime target2, StringList& slot1, StringList& slot2) {
    slot1.Clear();
    slot2.Clear();
    for (const std::string& line : plans.Items()) {
        if (IsBlankPlanLine(line)) continue;
        // Every line is read afresh on every refresh.
        const PlanLineView plan = ViewPlanLine(line);
        const double day = DayAsReal(plan);
        const double start = day - static_cast<double>(plan.Number);
        AddIfDue(plan.PlanText, day, start, target1, slot1);
        AddIfDue(plan.PlanText, day, start, target2, slot2);
    }
}

void ShowSlot(const StringList& texts, std::int32_t& index, SlotDisplay& label) {
    index = 0;
    if (texts.Count() == 0) {
        label.Caption.clear();
        return;
    }
    label.Bold = texts.Count() > 1;
    label.Caption = texts.Get(0);
}

void CycleSlot(const StringList& texts, std::int32_t& index, SlotDisplay& label) {
    if (texts.Count() == 0) return;
    // Widened so that no index, however it was set, can overflow.
    std::int64_t next = static_cast<std::int64_t>(index) + 1;
    if (next >= texts.Count()) {
        next = 0;
        label.Bold = false;
    }
    index = static_cast<std::int32_t>(next);
    label.Caption = texts.Get(index);
}

std::string SlotCaption(std::int32_t offset) {
    switch (offset) {
        case 0: return Sjis("今日の予定");
        case 1: return Sjis("明日の予定");
        case 2: return Sjis("明後日の予定");
        case -1: return Sjis("昨日の予定");
        default: break;
    }
    if (offset >= 3) return IntToStr(offset) + Sjis("日後の予定");
    return IntToStr(offset).substr(1) + Sjis("日前の予定");
}

}  // namespace zv
