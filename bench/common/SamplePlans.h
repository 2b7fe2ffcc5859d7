#pragma once
// Plan lines as a long-used Plan.txt holds them, made up here so that every
// benchmark reads the same kind of file.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/texts/DateTime.h"

namespace zv::bench {

// count lines "day:lead:text:" with days spread evenly over daySpan days from
// firstDay, in random order: mostly no lead days, some up to 30; short
// Japanese texts, some with Latin letters or half-width kana, a few ASCII only.
std::vector<std::string> SamplePlanLines(int count, TDateTime firstDay, int daySpan, std::uint32_t seed);

// The same bytes a line file holds: every line followed by CR LF.
std::string JoinWithCrLf(const std::vector<std::string>& lines);

}  // namespace zv::bench
