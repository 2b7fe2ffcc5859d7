#pragma once
// Plan lines: "day:lead:text:" (day number, lead days, text, each followed by
// a colon), code page 932 bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct SDataSet {
    std::int32_t Number = 0;
    double DayNumber = 0.0;
    std::string DayText;
    std::string LeadText;
    std::string PlanText;
};

// A line with nothing in it; it is no plan and readers pass over it.
inline bool IsBlankPlanLine(std::string_view line) { return line.empty(); }

// Full parse; throws ConversionError::NotInteger for a day or lead field that
// is not an integer (the day field is converted first). Only the first three
// colons count; a field whose colon is missing runs to the end of the line and
// the fields after it are empty, so a line with fewer than three colons gives
// the conversion error of its empty lead field (or of whatever follows the
// day) unless that field happens to hold an integer.
SDataSet SplitPlanLine(std::string_view line);

// The line SplitPlanLine reads back: "day:lead:text:". The day is the day
// field as it stands (a number, or a previous edition's day text kept as it
// was written).
std::string FormatPlanLine(std::string_view day, std::int64_t leadDays, std::string_view text);
std::string FormatPlanLine(std::int64_t day, std::int64_t leadDays, std::string_view text);

// The same parse without copying the texts: views into line. The loops that
// run over every plan line on each refresh or set-up read lines this way, as
// a string per field costs more than the rest of their work.
struct PlanLineView {
    std::int32_t Number = 0;     // the lead days
    std::int32_t DayNumber = 0;  // the day number
    std::string_view DayText;
    std::string_view LeadText;
    std::string_view PlanText;
};
PlanLineView ViewPlanLine(std::string_view line);

// Reads only the day number before the first colon; never throws. A line that
// is not a run of digits followed by a colon reads as Number -1, DayNumber -1.
SDataSet ReadLineDate(std::string_view line);

// The day a line is shown on, read as the slots read it: the day field as an
// integer (spaces, a sign), then as a real number. Empty when either refuses
// it, as for a blank line: such a line is shown on no day.
std::optional<double> ShownDay(std::string_view line);

}  // namespace zv
