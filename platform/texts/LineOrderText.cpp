#include "platform/texts/LineOrderText.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zv {
namespace {

bool IsProlongedSoundMark(char16_t c) { return c == u'\u30FC' || c == u'\uFF70'; }

// The weight of a mark at one place; 0 for a character that is no mark.
char MarkKind(char16_t c) {
    switch (c) {
        case u'\'': return 1;
        case u'\uFF07': return 2;  // ＇
        case u'-': return 3;
        case u'\uFF0D': return 4;  // －
        case u'\u2010': return 5;  // ‐
        case u'\uFF70': return 6;  // ｰ
        case u'\u30FC': return 7;  // ー
        default: return 0;
    }
}

// The kana of code page 932 by the vowel they end in. ん has none.
constexpr std::u16string_view kEndingIn[5] = {
    u"ぁあかがさざただなはばぱまゃやらゎわァアカガサザタダナハバパマャヤラヮワヵｧｱｶｻﾀﾅﾊﾏｬﾔﾗﾜ",
    u"ぃいきぎしじちぢにひびぴみりゐィイキギシジチヂニヒビピミリヰｨｲｷｼﾁﾆﾋﾐﾘ",
    u"ぅうくぐすずっつづぬふぶぷむゅゆるゥウクグスズッツヅヌフブプムュユルヴｩｳｸｽｯﾂﾇﾌﾑｭﾕﾙ",
    u"ぇえけげせぜてでねへべぺめれゑェエケゲセゼテデネヘベペメレヱヶｪｴｹｾﾃﾈﾍﾒﾚ",
    u"ぉおこごそぞとどのほぼぽもょよろをォオコゴソゾトドノホボポモョヨロヲｫｵｺｿﾄﾉﾎﾓｮﾖﾛｦ",
};

// Where a kana stands in the vowel table: hiragana and katakana (U+3041 to
// U+30FF), then half-width katakana (U+FF66 to U+FF9D); -1 elsewhere.
constexpr int kKanaBlock = 0x30FF - 0x3041 + 1, kHalfWidthBlock = 0xFF9D - 0xFF66 + 1;
int KanaSlot(char16_t c) {
    if (c >= u'\u3041' && c <= u'\u30FF') return c - 0x3041;
    if (c >= u'\uFF66' && c <= u'\uFF9D') return kKanaBlock + (c - 0xFF66);
    return -1;
}

// The vowel a kana ends in (0 to 4), or -1: a table made once from the rows above.
int VowelIndex(char16_t c) {
    static const auto table = [] {
        std::array<std::int8_t, kKanaBlock + kHalfWidthBlock> vowels;
        vowels.fill(-1);
        for (int vowel = 0; vowel < 5; ++vowel)
            for (const char16_t kana : kEndingIn[vowel]) vowels[KanaSlot(kana)] = static_cast<std::int8_t>(vowel);
        return vowels;
    }();
    const int slot = KanaSlot(c);
    return slot < 0 ? -1 : table[slot];
}

// The vowel a kana ends in, in its script and width; 0 for anything else.
char16_t VowelOf(char16_t kana) {
    static constexpr char16_t kHiragana[] = u"あいうえお", kKatakana[] = u"アイウエオ", kHalfWidth[] = u"ｱｲｳｴｵ";
    const int vowel = VowelIndex(kana);
    if (vowel < 0) return 0;
    if (kana >= u'\uFF61') return kHalfWidth[vowel];
    if (kana >= u'\u30A0') return kKatakana[vowel];
    return kHiragana[vowel];
}

// Places count down, so that a mark further right sorts first.
void AddMark(std::string& marks, std::size_t place, char kind) {
    const auto down = static_cast<std::uint32_t>(UINT32_MAX - place);
    const char mark[5] = {static_cast<char>(down >> 24), static_cast<char>(down >> 16 & 0xFF),
                          static_cast<char>(down >> 8 & 0xFF), static_cast<char>(down & 0xFF), kind};
    marks.append(mark, sizeof mark);
}

}  // namespace

void RewriteForOrder(std::u16string& text, std::string& marks) {
    marks.clear();
    std::size_t used = 0;
    while (used < text.size() && !IsRewrittenForOrder(text[used])) ++used;
    bool atStart = used == 0;
    char16_t previous = atStart ? 0 : text[used - 1];  // the character before, as it stood
    for (std::size_t at = used; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (IsProlongedSoundMark(c) && !atStart) {
            // A run of prolonged sound marks repeats what the first one became.
            char16_t reads = IsProlongedSoundMark(previous) ? text[used - 1] : VowelOf(previous);
            if (reads == 0) reads = previous;
            AddMark(marks, used, MarkKind(c));
            text[used++] = reads;
        } else if (IsRewrittenForOrder(c) && !IsProlongedSoundMark(c)) {
            AddMark(marks, used, MarkKind(c));
        } else {
            text[used++] = c;
        }
        previous = c;
        atStart = false;
    }
    text.resize(used);
}

}  // namespace zv
