#pragma once
// The order of plan lines: whole lines compared by the Japanese locale's
// collation with letter case ignored (':' before digits, digits as characters).
// Lines are code page 932 bytes.

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Negative, 0 or positive.
int CompareLines(std::string_view a, std::string_view b);
// Sorts by precomputed sort keys.
void SortLines(std::vector<std::string>& lines);

}  // namespace zv
