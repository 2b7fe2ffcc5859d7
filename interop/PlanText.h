#pragma once
// A plan's text and an event's summary: code page 932 bytes on one side,
// UTF-8 on the other, with the rules a plan line imposes on what it holds.

#include <string>
#include <string_view>

namespace zv {

// What a summary becomes in a plan line: an ASCII colon (the field separator)
// becomes "：", line breaks and tabs become one space each, other control
// characters and invisible joiners and selectors go, a character code page 932
// lacks becomes "〓", and an empty result becomes "（無題）". The summary is
// UTF-8 as libical hands it over; a broken sequence counts as a character
// the code page lacks.
std::string PlanTextOfSummary(std::string_view utf8);

// A plan's text as a summary, or false when its bytes are not code page 932.
bool SummaryOfPlanText(std::string_view cp932, std::string& utf8);

}  // namespace zv
