#pragma once
// What the line order (LineOrder.h) reads otherwise than the collation would:
// hyphens and apostrophes, and the prolonged sound mark. A line's text is
// rewritten before the collation sees it, and what was passed over is kept as
// marks that decide only between lines the collation finds equal.
// Not for use outside the line order.

#include <string>

namespace zv {

// Whether the rewriting touches c: a hyphen or apostrophe (' - ＇ － ‐), or
// the prolonged sound mark (ー ｰ). A text without such characters stays as
// it is and leaves no marks.
inline bool IsRewrittenForOrder(char16_t c) {
    if (c < u'\u2010') return c == u'\'' || c == u'-';
    if (c < u'\uFF07') return c == u'\u2010' || c == u'\u30FC';
    return c == u'\uFF07' || c == u'\uFF0D' || c == u'\uFF70';
}

// Rewrites text (a line decoded and case-folded) in place and puts into marks
// what the rewriting passed over:
// - A hyphen or apostrophe is taken out, so "ab", "a'b" and "a-b" are one
//   text to the collation.
// - A prolonged sound mark after a kana becomes that kana's vowel in the same
//   script and width (カー reads as カア, ｻｰ as ｻｱ); after any other character
//   that character again (能ー as 能能, after a hyphen a hyphen); at the start
//   of a text it stays.
// Each passed-over hyphen, apostrophe or prolonged sound mark leaves a mark
// of what it was and where, so that marks compared bytewise order lines the
// collation finds equal: a line without marks first ("ab" < "a'b"); then,
// mark by mark, one further right before one further left; at the same place
// ' ＇ - － ‐ ｰ ー in this order ("a'b" < "a-b").
void RewriteForOrder(std::u16string& text, std::string& marks);

}  // namespace zv
