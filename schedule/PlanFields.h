#pragma once
// Allocation-free reading of plan lines, shared by the full reader and by the
// loops that run over every plan line on each refresh or set-up.

#include <cstdint>
#include <string_view>

namespace zv {

// The three fields of a plan line as views into the line. A field whose
// closing colon is missing runs to the end of the line; fields after the end
// are empty. So "38766:abc" has Day "38766", Lead "abc", Text "" and "38766"
// has Day "38766" and an empty Lead, which the integer conversion rejects:
// a line of the previous edition's form reads as a conversion error, never as
// a plan with made-up lead days.
struct PlanFields {
    std::string_view Day;
    std::string_view Lead;
    std::string_view Text;
};

PlanFields ScanPlanFields(std::string_view line);

// True for one or more bytes "0" to "9" and nothing else.
bool IsDigitRun(std::string_view text);

// StrToInt with a shortcut for short digit runs (up to nine digits cannot
// overflow); every other text goes through StrToInt, so values and errors are
// the same.
std::int32_t FieldToInt(std::string_view field);

// The day field as the real-number conversion reads it, given that the field
// has already converted to the integer asInteger: a plain digit run then has
// exactly that value; anything else (sign, spaces, hexadecimal) goes through
// StrToFloat, which may reject it.
double DayFieldToFloat(std::string_view field, std::int32_t asInteger);

// The fields of a plan line converted in the order SplitPlanLine converts
// them (day first), without building any string.
struct PlanValues {
    std::int32_t DayNumber = 0;
    std::int32_t Lead = 0;
    std::string_view DayText;
    std::string_view Text;
};

PlanValues ConvertPlanLine(std::string_view line);

}  // namespace zv
