#pragma once
// What the line order (LineOrder.h) reads otherwise than the collation would:
// hyphens and apostrophes, the marks that repeat a character, and the
// compatibility ideographs. A line's text is rewritten before the collation
// sees it, and what was passed over is kept as marks that decide only between
// lines the collation finds equal. Not for use outside the line order.

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// Where a compatibility ideograph (U+F900 to U+FAFF) stands while the order
// reads it: the private-use character this far below it (U+E900 to U+EAFF,
// clear of the code page's user-defined characters and of the stand-ins for
// undecodable bytes). Each of them is a character of its own to the order, as
// it is to the old platform, and not its unified twin, which ICU would make
// of it.
constexpr char16_t kCompatibilityIdeographShift = 0x1000;

namespace order_text_detail {

// Which characters the rewriting touches, by block of 256: a row of bits for
// each block that holds some (row 0 none, row 1 all), so that the check costs
// two looks and no branch whatever the mix of ASCII, kana and kanji.
struct RewrittenTable {
    std::uint8_t rowOfBlock[256];
    std::uint32_t rows[6][8];
};

constexpr RewrittenTable MakeRewrittenTable() {
    RewrittenTable table{};
    for (auto& word : table.rows[1]) word = ~std::uint32_t{0};
    table.rowOfBlock[0xF9] = table.rowOfBlock[0xFA] = 1;
    int used = 1;
    for (const char16_t c :
         std::u16string_view(u"'-\u2010\u2015\u3005\u309D\u309E\u30FC\u30FD\u30FE\uFF07\uFF0D\uFF70")) {
        std::uint8_t& row = table.rowOfBlock[c >> 8];
        if (row == 0) row = static_cast<std::uint8_t>(++used);
        table.rows[row][(c & 0xFF) >> 5] |= std::uint32_t{1} << (c & 31);
    }
    return table;
}

inline constexpr RewrittenTable kRewritten = MakeRewrittenTable();

}  // namespace order_text_detail

// Whether the rewriting touches c: a hyphen or apostrophe (' - ＇ － ‐), a
// mark that repeats (ー ｰ ― ゝ ゞ ヽ ヾ 々), or a compatibility ideograph.
// A text without such characters stays as it is and leaves no marks.
inline bool IsRewrittenForOrder(char16_t c) {
    using order_text_detail::kRewritten;
    return kRewritten.rows[kRewritten.rowOfBlock[c >> 8]][(c & 0xFF) >> 5] >> (c & 31) & 1;
}

// Rewrites text (a line decoded and case-folded) in place and puts into marks
// what the rewriting passed over:
// - A hyphen or apostrophe is taken out, so "ab", "a'b" and "a-b" are one
//   text to the collation.
// - A mark that repeats reads as what it repeats: the character before it,
//   looking past voiced sound marks (ｶﾞｰ repeats ｶ). After a kana the
//   prolonged sound mark (ー ｰ, and ― which is ー) becomes that kana's vowel
//   in the same script and width (カー reads as カア, ｻｰ as ｻｱ), ゝ ヽ 々 the
//   kana again and ゞ ヾ the kana voiced; after any other character each of
//   them is that character again (能ー and 能々 as 能能); right after a hyphen
//   or apostrophe, that hyphen or apostrophe; at the start of a text it stays.
//   A run of them repeats what the first became.
// - A compatibility ideograph becomes its stand-in (see above).
// Each passed-over hyphen or apostrophe, and each mark that repeats a kana,
// leaves a mark of what it was and where, so that marks compared bytewise
// order lines the collation finds equal: a line without marks first ("ab" <
// "a'b"); then, mark by mark, one further right before one further left; at
// the same place ' ＇ - － ‐ ｰ ー ゝ ゞ ヽ ヾ 々 in this order ("a'b" <
// "a-b"). A mark that repeats anything else leaves none: it is that character
// to the order at every level (":ー" and ":ゝ" are one text).
void RewriteForOrder(std::u16string& text, std::string& marks);

}  // namespace zv
