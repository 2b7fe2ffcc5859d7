#pragma once
// The order of plan lines: whole lines compared as the old platform's Japanese
// locale comparison with letter case ignored compares them. Characters come
// as symbols and punctuation (':' before digits), digits (as characters),
// Latin, Greek and Cyrillic letters, kana, then the user-defined characters
// and the ideographs in the code page's order; a letter's forms differ less
// than letters do (katakana before hiragana, half-width before full-width);
// hyphens and apostrophes are passed over unless nothing else differs; marks
// that repeat (ー, ゝ, 々...) read as what they repeat. Lines are code page 932
// bytes.

#include <string>
#include <vector>

namespace zv {

// Sorts by the order above; lines it finds equal (differing only in letter
// case, in code page 932 duplicates of one character, or in control
// characters, which it passes over entirely) follow in byte order, so the
// result is the same whatever order the lines came in. Bytes the code page
// does not decode still take part, each as a character of its own that sorts
// after all letters. A list already in order costs one comparison per line;
// a list in order but for a short tail of added lines costs little more;
// anything else is sorted by precomputed sort keys (one per line). When it
// throws (out of memory), every line is still there, possibly moved.
void SortLines(std::vector<std::string>& lines);

}  // namespace zv
