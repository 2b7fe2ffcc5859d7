#pragma once
// Plan lines: "day:lead:text:" (day number, lead days, text, each followed by
// a colon), code page 932 bytes.

#include <cstdint>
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
// is not an integer (the day field is converted first).
SDataSet SplitPlanLine(std::string_view line);

// Reads only the day number before the first colon; never throws. A line that
// is not a run of digits followed by a colon reads as Number -1, DayNumber -1.
SDataSet ReadLineDate(std::string_view line);

}  // namespace zv
