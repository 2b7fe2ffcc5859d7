#include "schedule/PlanLine.h"

#include <cstring>

#include "platform/texts/NumberText.h"
#include "schedule/PlanFields.h"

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
    const void* colon = from.empty() ? nullptr : std::memchr(from.data(), ':', from.size());
    if (!colon) return {from, {}, false};
    const auto length = static_cast<std::size_t>(static_cast<const char*>(colon) - from.data());
    return {from.substr(0, length), from.substr(length + 1), true};
}

}  // namespace

PlanFields ScanPlanFields(std::string_view line) {
    PlanFields fields;
    FieldCut cut = CutField(line);
    fields.Day = cut.Field;
    if (!cut.Closed) return fields;
    cut = CutField(cut.Rest);
    fields.Lead = cut.Field;
    if (!cut.Closed) return fields;
    fields.Text = CutField(cut.Rest).Field;
    return fields;
}

bool IsDigitRun(std::string_view text) {
    if (text.empty()) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

std::int32_t FieldToInt(std::string_view field) {
    if (field.size() <= 9 && IsDigitRun(field)) {
        std::int32_t value = 0;
        for (char ch : field) value = value * 10 + (ch - '0');
        return value;
    }
    return StrToInt(field);
}

double DayFieldToFloat(std::string_view field, std::int32_t asInteger) {
    if (IsDigitRun(field)) return static_cast<double>(asInteger);
    return StrToFloat(field);
}

PlanValues ConvertPlanLine(std::string_view line) {
    const PlanFields fields = ScanPlanFields(line);
    PlanValues values;
    values.DayNumber = FieldToInt(fields.Day);
    values.Lead = FieldToInt(fields.Lead);
    values.DayText = fields.Day;
    values.Text = fields.Text;
    return values;
}

SDataSet SplitPlanLine(std::string_view line) {
    const PlanFields fields = ScanPlanFields(line);
    SDataSet data;
    data.DayNumber = static_cast<double>(FieldToInt(fields.Day));
    data.Number = FieldToInt(fields.Lead);
    data.DayText = fields.Day;
    data.LeadText = fields.Lead;
    data.PlanText = fields.Text;
    return data;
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
