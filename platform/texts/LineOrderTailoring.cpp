#include "platform/texts/LineOrderTailoring.h"

#include <unicode/ucol.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zv {
namespace {

// Hyphens and apostrophes are passed over by the order (LineOrderText.h).
// They reach the collation only where a prolonged sound mark repeats one,
// and then come before every other character but the controls, as the old
// platform's punctuation class does.
constexpr char16_t kPassedOverMarks[] =
    uR"rules(
&[before 1]' ' < '''' < ＇ < '-' < － < ‐
)rules";

// Punctuation and symbols in the old platform's order; ICU's root order
// differs throughout ('_' first, ':' before '.', '@' after the brackets...).
// A full-width form follows its ASCII or half-width one, apart only at the
// third level (ICU does not move a character's width forms with it). The
// backslash byte is the yen sign on a Japanese system and sorts as one, after
// '~'; the full-width backslash keeps the backslash's place. Symbols not named
// here keep ICU's order, after these and before the digits.
constexpr char16_t kPunctuation[] =
    uR"rules(
&' ' < '!' <<< ！ < '"' <<< ＂ < '#' <<< ＃ < '$' <<< ＄ < '%' <<< ％ < '&' <<< ＆
     < '(' <<< （ < ')' <<< ） < '*' <<< ＊ < ',' <<< ， < ､ <<< 、 < '.' <<< ． < ｡ <<< 。
     < '/' <<< ／ < ':' <<< ： < ';' <<< ； < '?' <<< ？ < '@' <<< ＠ < '[' <<< ［
     < ＼ < ']' <<< ］ < '^' <<< ＾ < '_' <<< ＿ < '`' <<< ｀ < '{' <<< ｛
     < '|' <<< ｜ < '}' <<< ｝ < '~' <<< ～ < \\ <<< ￥ < ｢ <<< 「 < ｣ <<< 」 < ･ <<< ・
     < '+' <<< ＋ < '<' <<< ＜ < '=' <<< ＝ < '>' <<< ＞
     < ○ < ● < → < ☆ < ♪ < 〒 < ★ < ※
)rules";

// Kana: a letter in all its forms is one letter. A small form comes before
// the plain one (third level); within each, half-width katakana, katakana,
// hiragana (fourth level). Voiced letters follow through ICU's canonical
// closure (ガ is カ with the voiced sound mark) and so keep the same order;
// the half-width sound marks come before the combining ones, so that ｶﾞ
// comes before ガ as ｶ before カ.
constexpr char16_t kKana[] =
    u"&[before 3]\u3099 <<< ﾞ &[before 3]\u309A <<< ﾟ"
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

// The kanji order of ICU's Japanese collation: JIS X 0208 level 1 by reading,
// then level 2 by radical, which is the code page's own order of its kanji.
// Only that part of its rules is taken; the rest (kana and width alike at
// every level but the identical one) is what the rules above replace.
std::u16string JapaneseKanjiRules() {
    UErrorCode error = U_ZERO_ERROR;
    CollatorOwner japanese(ucol_open("ja", &error), ucol_close);
    if (U_FAILURE(error)) SetUpFailed(error);
    int32_t length = 0;
    const UChar* rules = ucol_getRules(japanese.get(), &length);
    const std::u16string_view all(rules, static_cast<std::size_t>(length));
    const std::size_t kanji = all.find(u"&[last regular]");
    if (kanji == std::u16string_view::npos) SetUpFailed(U_MISSING_RESOURCE_ERROR);
    return std::u16string(all.substr(kanji));
}

UCollator* BuildCollator() {
    std::u16string rules(kPassedOverMarks);
    rules += kPunctuation;
    rules += kKana;
    rules += JapaneseKanjiRules();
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
