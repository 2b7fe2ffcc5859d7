#include "platform/texts/LineOrderTailoring.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "platform/texts/LineOrderText.h"

namespace zv {
namespace {

// Hyphens and apostrophes are passed over by the order (LineOrderText.h).
// They reach the collation only where a mark that repeats follows one, and
// then come before every other character but the controls, as the old
// platform's punctuation class does. ('' is the apostrophe.)
constexpr char16_t kPassedOverMarks[] =
    uR"rules(
&[before 1]' ' < '' < ＇ < '-' < － < ‐
)rules";

// Punctuation and symbols in the old platform's order, which is nothing like
// ICU's ('_' first there, ':' before '.', '@' after the brackets...). A
// full-width form follows its ASCII or half-width one, apart only at the
// third level (ICU does not move a character's width forms with it). The
// backslash byte is the yen sign on a Japanese system and sorts as one; the
// full-width backslash keeps the backslash's place among the brackets. White,
// double and black circles are one symbol apart only at the second level.
constexpr char16_t kPunctuation[] =
    uR"rules(
&' ' < '!' <<< ！ < '"' <<< ＂ < '#' <<< ＃ < '$' <<< ＄ < '%' <<< ％ < '&' <<< ＆
     < '(' <<< （ < ')' <<< ） < '*' <<< ＊ < ',' <<< ， < ､ <<< 、 < '.' <<< ． < ｡ <<< 。
     < '/' <<< ／ < ':' <<< ： < ';' <<< ； < '?' <<< ？ < '@' <<< ＠ < '[' <<< ［
     < ＼ < ']' <<< ］ < '^' <<< ＾ < '_' <<< ＿ < '`' <<< ｀ < '{' <<< ｛
     < '|' <<< ｜ < '}' <<< ｝ < '~' <<< ～ < ￤ < ¨ < ￣ < ´ < ‘ < ’ < “ < ” < ′ < ″
     < 〈 < 〉 < 《 < ￠ < ￡ < 》 < \\ <<< ￥ < ｢ <<< 「 < ｣ <<< 」 < 『 < 』 < 【 < 】
     < 〔 < 〕 < 〝 < 〟 < 〃 < 〆
     < '+' <<< ＋ < '<' <<< ＜ < '=' <<< ＝ < ≠ < '>' <<< ＞ < ± < ≪ < ≫ < × < ÷
     < ∀ < ∂ < ∃ < ∇ < ∈ < ∋ < ∑ < √ < ∝ < ∟ < ∠ < ∥ < ∧ < ∨ < ∩ < ∪ < ∫ < ∮
     < ∴ < ∵ < ∽ < ≒ < ≡ < ≦ < ≧ < ⊂ < ⊃ < ⊆ < ⊇ < ⊥ < ⊿ < ⌒
     < ■ < □ < ▲ < △ < ◯ < ▼ < ▽ < ◆ < ◇ < ○ << ◎ << ● < ↑ < → < ⇒ < ↓ < ← < ⇔
     < ─ < ━ < │ < ┃ < ┌ < ┏ < ┐ < ┓ < └ < ┗ < ┘ < ┛ < ├ < ┝ < ┠ < ┣ < ┤ < ┥ < ┨ < ┫
     < ┬ < ┯ < ┰ < ┳ < ┴ < ┷ < ┸ < ┻ < ┼ < ┿ < ╂ < ╋
     < § < ￢ < ° < ¶ < ･ <<< ・ < ‥ < … < ∬ < 〒 < 〓 < ☆ < ★ < ♀ < ♂ < ♪ < ♭ < ♯
     < † < ‡ < ‰ < ※
)rules";

// Numbers and the letters' neighbours: the ideographic zero after the
// full-width zero; the circled numbers past nine and the roman numerals
// (their case folded) as numbers of their own after the digits; the units
// after the letter they begin with.
constexpr char16_t kNumbersAndUnits[] =
    uR"rules(
&０ <<< 〇
&⑨ < ⑩ < ⑪ < ⑫ < ⑬ < ⑭ < ⑮ < ⑯ < ⑰ < ⑱ < ⑲ < ⑳
   < ⅰ < ⅱ < ⅲ < ⅳ < ⅴ < ⅵ < ⅶ < ⅷ < ⅸ < ⅹ < ∞
&c < ℃ < ㏄ < ㎝ &k < ㎏ < ㏍ < ㎞ &m < ㎡ < ㎎ < ㎜ &n < № &t < ℡
)rules";

// Kana: a letter in all its forms is one letter. A small form comes before
// the plain one (third level); within each, half-width katakana, katakana,
// hiragana (fourth level). Voiced letters follow through ICU's canonical
// closure (ガ is カ with the voiced sound mark) and so keep the same order;
// the half-width sound marks come before the combining ones, so that ｶﾞ
// comes before ガ as ｶ before カ; the spacing full-width ones are the same.
constexpr char16_t kKana[] =
    u"&[before 3]\u3099 <<< ﾞ = ゛ &[before 3]\u309A <<< ﾟ = ゜"
    uR"rules(
&ｧ <<<< ァ <<<< ぁ <<< ｱ <<<< ア <<<< あ
&ｨ <<<< ィ <<<< ぃ <<< ｲ <<<< イ <<<< い
&ｩ <<<< ゥ <<<< ぅ <<< ｳ <<<< ウ <<<< う
&ｪ <<<< ェ <<<< ぇ <<< ｴ <<<< エ <<<< え
&ｫ <<<< ォ <<<< ぉ <<< ｵ <<<< オ <<<< お
&ヵ <<< ｶ <<<< カ <<<< か
&ｷ <<<< キ <<<< き
&ｸ <<<< ク <<<< く
&ヶ <<< ｹ <<<< ケ <<<< け
&ｺ <<<< コ <<<< こ
&ｻ <<<< サ <<<< さ
&ｼ <<<< シ <<<< し
&ｽ <<<< ス <<<< す
&ｾ <<<< セ <<<< せ
&ｿ <<<< ソ <<<< そ
&ﾀ <<<< タ <<<< た
&ﾁ <<<< チ <<<< ち
&ｯ <<<< ッ <<<< っ <<< ﾂ <<<< ツ <<<< つ
&ﾃ <<<< テ <<<< て
&ﾄ <<<< ト <<<< と
&ﾅ <<<< ナ <<<< な
&ﾆ <<<< ニ <<<< に
&ﾇ <<<< ヌ <<<< ぬ
&ﾈ <<<< ネ <<<< ね
&ﾉ <<<< ノ <<<< の
&ﾊ <<<< ハ <<<< は
&ﾋ <<<< ヒ <<<< ひ
&ﾌ <<<< フ <<<< ふ
&ﾍ <<<< ヘ <<<< へ
&ﾎ <<<< ホ <<<< ほ
&ﾏ <<<< マ <<<< ま
&ﾐ <<<< ミ <<<< み
&ﾑ <<<< ム <<<< む
&ﾒ <<<< メ <<<< め
&ﾓ <<<< モ <<<< も
&ｬ <<<< ャ <<<< ゃ <<< ﾔ <<<< ヤ <<<< や
&ｭ <<<< ュ <<<< ゅ <<< ﾕ <<<< ユ <<<< ゆ
&ｮ <<<< ョ <<<< ょ <<< ﾖ <<<< ヨ <<<< よ
&ﾗ <<<< ラ <<<< ら
&ﾘ <<<< リ <<<< り
&ﾙ <<<< ル <<<< る
&ﾚ <<<< レ <<<< れ
&ﾛ <<<< ロ <<<< ろ
&ヮ <<<< ゎ <<< ﾜ <<<< ワ <<<< わ
&ヰ <<<< ゐ
&ヱ <<<< ゑ
&ｦ <<<< ヲ <<<< を
&ﾝ <<<< ン <<<< ん
)rules";

using CollatorOwner = std::unique_ptr<UCollator, decltype(&ucol_close)>;

[[noreturn]] void SetUpFailed(UErrorCode error) {
    throw std::runtime_error(std::string("ICU set-up for the line order failed: ") + u_errorName(error));
}

// After the kana the squared katakana words; after the last of ICU's
// regular characters (where its Japanese order puts the kanji) the
// user-defined characters, then the ideographs; each in the code page's
// order. The era names follow the first ideograph (仝, the ditto mark of the
// symbol rows) in their order in time; an ideograph in a circle or in
// brackets follows its own. (A range of a starred relation takes characters,
// not escapes.)
constexpr char16_t kAfterKana[] =
    u"&ん < ㍉ < ㌔ < ㌢ < ㍍ < ㌘ < ㌧ < ㌃ < ㌶ < ㍑ < ㍗ < ㌍ < ㌦ < ㌣ < ㌫ < ㍊ < ㌻ "
    u"&[last regular] <* \uE000-\uE757";
constexpr char16_t kAmongIdeographs[] =
    uR"rules(
&仝 < ㍾ < ㍽ < ㍼ < ㍻
&上 <<< ㊤ &中 <<< ㊥ &下 <<< ㊦ &左 <<< ㊧ &右 <<< ㊨ &株 <<< ㈱ &有 <<< ㈲ &代 <<< ㈹
)rules";

// The ideographs of code page 932 in its order (JIS level 1 by reading, level
// 2 by radical, then the IBM extensions), each where the code page first
// holds it, as rules that continue kAfterKana; compatibility ideographs by
// their stand-ins (LineOrderText.h).
std::u16string IdeographRules() {
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("windows-932", &error), ucnv_close);
    if (U_FAILURE(error)) SetUpFailed(error);
    std::u16string rules;
    std::unordered_set<char16_t> seen;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            UChar decoded[2];
            error = U_ZERO_ERROR;
            ucnv_resetToUnicode(converter.get());
            const int32_t length = ucnv_toUChars(converter.get(), decoded, 2, code, 2, &error);
            if (U_FAILURE(error) || length != 1) continue;
            char16_t c = decoded[0];
            if (c >= 0xF900 && c <= 0xFAFF)
                c = static_cast<char16_t>(c - kCompatibilityIdeographShift);
            else if (!u_hasBinaryProperty(c, UCHAR_UNIFIED_IDEOGRAPH))
                continue;
            if (!seen.insert(c).second) continue;
            rules += u" < ";
            rules += c;
        }
    }
    return rules;
}

UCollator* BuildCollator() {
    std::u16string rules(kPassedOverMarks);
    rules += kPunctuation;
    rules += kNumbersAndUnits;
    rules += kKana;
    rules += kAfterKana;
    rules += IdeographRules();
    rules += kAmongIdeographs;
    UParseError where{};
    UErrorCode error = U_ZERO_ERROR;
    UCollator* collator =
        ucol_openRules(rules.data(), static_cast<int32_t>(rules.size()), UCOL_DEFAULT, UCOL_QUATERNARY, &where, &error);
    if (U_FAILURE(error)) {
        if (collator) ucol_close(collator);
        SetUpFailed(error);
    }
    return collator;
}

}  // namespace

// Building takes a noticeable moment (the kanji order alone is thousands of
// rules), so it is done once and each thread clones the result.
const UCollator& LineOrderCollator() {
    static const CollatorOwner collator(BuildCollator(), ucol_close);
    return *collator;
}

}  // namespace zv
