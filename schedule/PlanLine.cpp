#include "schedule/PlanLine.h"

#include "platform/texts/NumberText.h"

#include <algorithm>

namespace zv {
namespace {

// Where the next field starts and where it ends: at the next colon, or at the
// end of the line when there is none.
struct FieldCut {
    std::string_view Field;
    std::string_view Rest;
    bool Closed = false;
};

FieldCut CutField(std::string_view from) {
    const std::size_t colon = from.find(':');
    if (colon == std::string_view::npos) return {from, {}, false};
    return {from.substr(0, colon), from.substr(colon + 1), true};
}

}  // namespace

PlanLineView ViewPlanLine(std::string_view line) {
    PlanLineView view;
    FieldCut cut = CutField(line);
    view.DayText = cut.Field;
    if (cut.Closed) {
        cut = CutField(cut.Rest);
        view.LeadText = cut.Field;
        if (cut.Closed) view.PlanText = CutField(cut.Rest).Field;
    }
    view.DayNumber = StrToInt(view.DayText);
    view.Number = StrToInt(view.LeadText);
    return view;
}

SDataSet SplitPlanLine(std::string_view line) {
    const PlanLineView view = ViewPlanLine(line);
    SDataSet data;
    data.Number = view.Number;
    data.DayNumber = static_cast<double>(view.DayNumber);
    data.DayText = view.DayText;
    data.LeadText = view.LeadText;
    data.PlanText = view.PlanText;
    return data;
}

std::optional<double> ShownDay(std::string_view line) {
    const std::string_view text = CutField(line).Field;
    std::int32_t whole = 0;
    if (line.empty() || !TryStrToInt(text, whole)) return std::nullopt;
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digitsOnly) return static_cast<double>(whole);
    double real = 0.0;
    if (!TryStrToFloat(text, real)) return std::nullopt;
    return real;
}

std::string FormatPlanLine(std::string_view day, std::int64_t leadDays, std::string_view text) {
    const std::string lead = IntToStr(leadDays);
    std::string line;
    line.reserve(day.size() + lead.size() + text.size() + 3);
    line.append(day).append(1, ':').append(lead).append(1, ':').append(text).append(1, ':');
    return line;
}

std::string FormatPlanLine(std::int64_t day, std::int64_t leadDays, std::string_view text) {
    return FormatPlanLine(IntToStr(day), leadDays, text);
}

SDataSet ReadLineDate(std::string_view line) {
    SDataSet data;
    double value = 0.0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char ch = line[at];
        if (ch == ':') {
            data.Number = static_cast<std::int32_t>(at + 1);
            data.DayNumber = value;
            return data;
        }
        if (ch < '0' || ch > '9') break;
        value = value * 10.0 + (ch - '0');
    }
    // Also an empty line or digits without a colon: such a line has no day,
    // and treating it as one that is too old lets the purge drop it instead
    // of blocking every later save.
    data.Number = -1;
    data.DayNumber = -1.0;
    return data;
}

}  // namespace zv
