#pragma once
// A handful of plans around a given day, so that a first start shows both
// schedule slots filled, a countdown and a slot in bold.

#include <string>
#include <vector>

namespace zv {

// Plan lines "day:lead:text:" (text in code page 932), in text order, for
// plans on today and the following week. today is a day number (whole days
// since 30 December 1899).
std::vector<std::string> SamplePlanLines(int today);

// Today's local date as a day number.
int TodayDayNumber();

}  // namespace zv
