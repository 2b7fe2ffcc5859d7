#pragma once
// The order of plan lines: whole lines compared by the Japanese locale's
// collation with letter case ignored (':' before digits, digits as characters).
// Lines are code page 932 bytes.

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Negative, 0 or positive. 0 means equal to the collation: differing in
// letter case, in full-width against half-width forms, or in code page 932
// duplicates of one character.
// Bytes the code page does not decode still take part, each as a character
// of its own that sorts after all letters.
int CompareLines(std::string_view a, std::string_view b);

// Sorts in CompareLines order; lines it finds equal follow in byte order, so
// the result is the same whatever order the lines came in. A list already in
// order costs one comparison per line; a list in order but for a short tail
// of added lines costs little more; anything else is sorted by precomputed
// sort keys (one per line). When it throws (out of memory), every line is
// still there, possibly moved.
void SortLines(std::vector<std::string>& lines);

}  // namespace zv
