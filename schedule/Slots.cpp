#include "schedule/Slots.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/texts/CodePage932.h"
#include "platform/texts/InParts.h"
#include "platform/texts/LineFile.h"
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

namespace {

// The due texts of a run of lines, and what stopped it.
struct DueTexts {
    StringList slot1, slot2;
    std::exception_ptr error;
};

// The whole number of a field of at most nine digits, ending at a colon
// (or, when last, at the line's end), from `at`, which moves past it; none
// for any other field.
std::optional<std::int32_t> PlainNumber(std::string_view line, std::size_t& at, bool last) {
    std::int32_t value = 0;
    const std::size_t start = at;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
        if (at - start == 9) return std::nullopt;
        value = value * 10 + (line[at] - '0');
    }
    if (at == start) return std::nullopt;
    if (at == line.size()) return last ? std::optional(value) : std::nullopt;
    if (line[at] != ':') return std::nullopt;
    ++at;
    return value;
}

// A line whose day and lead are plain numbers converts whatever follows, so
// it need not be read further when neither target lies in its range: most
// lines of a long list are not due.
bool PlainlyNotDue(std::string_view line, TDateTime target1, TDateTime target2) {
    std::size_t at = 0;
    const std::optional<std::int32_t> day = PlainNumber(line, at, false);
    if (!day) return false;
    const std::optional<std::int32_t> lead = PlainNumber(line, at, true);
    if (!lead) return false;
    const double last = *day, first = last - static_cast<double>(*lead);
    const auto due = [&](TDateTime target) { return first <= target && target <= last; };
    return !due(target1) && !due(target2);
}

template <typename Lines>
void CollectDue(const Lines& lines, TDateTime target1, TDateTime target2, DueTexts& due) {
    try {
        for (const std::string_view line : lines) {
            if (IsBlankPlanLine(line) || PlainlyNotDue(line, target1, target2)) continue;
            // Every line is read afresh on every refresh.
            const PlanLineView plan = ViewPlanLine(line);
            const double day = DayAsReal(plan);
            const double start = day - static_cast<double>(plan.Number);
            AddIfDue(plan.PlanText, day, start, target1, due.slot1);
            AddIfDue(plan.PlanText, day, start, target2, due.slot2);
        }
    } catch (...) {
        due.error = std::current_exception();
    }
}

// The lines of a text, for a range-for.
struct TextLines {
    std::string_view text;
    struct Iterator {
        LineCursor cursor;
        std::string_view line;
        bool done;
        std::string_view operator*() const { return line; }
        Iterator& operator++() {
            done = !cursor.More();
            if (!done) line = cursor.Next();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return done != other.done; }
    };
    Iterator begin() const { return ++Iterator{LineCursor(text), {}, false}; }
    Iterator end() const { return Iterator{LineCursor({}), {}, true}; }
};

// A long list is looked through in parts side by side: at a million lines
// the walk is most of a refresh. The parts' texts are joined in order, up to
// the first line that did not convert, as one walk would have left them.
constexpr std::size_t kLinesPerPart = 50000;
constexpr std::size_t kTextBytesPerPart = std::size_t{1} << 20;

template <typename Part>
void CollectInParts(const std::vector<Part>& parts, TDateTime target1, TDateTime target2, StringList& slot1,
                    StringList& slot2) {
    slot1.Clear();
    slot2.Clear();
    std::vector<DueTexts> due(parts.size());
    RunInParts(parts.size(), [&](std::size_t part) { CollectDue(parts[part], target1, target2, due[part]); });
    for (DueTexts& part : due) {
        for (std::string& text : part.slot1.Items()) slot1.Add(std::move(text));
        for (std::string& text : part.slot2.Items()) slot2.Add(std::move(text));
        if (part.error) std::rethrow_exception(part.error);
    }
}

}  // namespace

void CollectSlots(const StringList& plans, TDateTime target1, TDateTime target2, StringList& slot1, StringList& slot2) {
    const std::vector<std::string>& lines = plans.Items();
    const std::size_t parts = PartsFor(lines.size(), kLinesPerPart);
    std::vector<std::span<const std::string>> spans;
    spans.reserve(parts);
    for (std::size_t part = 0; part < parts; ++part) {
        const std::size_t from = lines.size() * part / parts, to = lines.size() * (part + 1) / parts;
        spans.emplace_back(lines.data() + from, to - from);
    }
    CollectInParts(spans, target1, target2, slot1, slot2);
}

void CollectSlotsOfText(std::string_view planFileBytes, TDateTime target1, TDateTime target2, StringList& slot1,
                        StringList& slot2) {
    std::vector<TextLines> parts;
    for (const std::string_view part : TextParts(planFileBytes, PartsFor(planFileBytes.size(), kTextBytesPerPart)))
        parts.push_back(TextLines{part});
    CollectInParts(parts, target1, target2, slot1, slot2);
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
