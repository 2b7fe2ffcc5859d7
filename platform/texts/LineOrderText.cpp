#include "platform/texts/LineOrderText.h"

#include <array>
#include <cstdint>
#include <string_view>

#include <unicode/unorm2.h>

namespace zv {
namespace {

bool IsProlongedSoundMark(char16_t c) { return c == u'\u30FC' || c == u'\uFF70'; }

// The marks that repeat the character before them; ― is taken as ー before.
bool IsRepeatMark(char16_t c) {
    return IsProlongedSoundMark(c) || c == u'\u3005' || c == u'\u309D' || c == u'\u309E' || c == u'\u30FD' ||
           c == u'\u30FE';
}

bool IsPassedOver(char16_t c) { return c == u'\'' || c == u'-' || c == u'\u2010' || c == u'\uFF07' || c == u'\uFF0D'; }

// The voiced sound marks, spacing or combining, half-width or full.
bool IsVoicedSoundMark(char16_t c) {
    return c == u'\u3099' || c == u'\u309A' || c == u'\u309B' || c == u'\u309C' || c == u'\uFF9E' || c == u'\uFF9F';
}

// The weight of a mark at one place; 0 for a character that is no mark.
char MarkKind(char16_t c) {
    switch (c) {
        case u'\'': return 1;
        case u'\uFF07': return 2;  // ＇
        case u'-': return 3;
        case u'\uFF0D': return 4;   // －
        case u'\u2010': return 5;   // ‐
        case u'\uFF70': return 6;   // ｰ
        case u'\u30FC': return 7;   // ー
        case u'\u309D': return 8;   // ゝ
        case u'\u309E': return 9;   // ゞ
        case u'\u30FD': return 10;  // ヽ
        case u'\u30FE': return 11;  // ヾ
        case u'\u3005': return 12;  // 々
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

// The kana voiced (か to が, ウ to ヴ), or the kana itself where it has no
// voiced form.
char16_t Voiced(char16_t kana) {
    static const UNormalizer2* const composition = [] {
        UErrorCode error = U_ZERO_ERROR;
        const UNormalizer2* nfc = unorm2_getNFCInstance(&error);
        return U_SUCCESS(error) ? nfc : nullptr;
    }();
    if (composition == nullptr) return kana;
    const UChar32 voiced = unorm2_composePair(composition, kana, 0x3099);
    return voiced > 0 && voiced <= 0xFFFF ? static_cast<char16_t>(voiced) : kana;
}

// What a mark that repeats reads as after base, a kana; 0 for a base that is
// no kana.
char16_t RepeatedKana(char16_t mark, char16_t base) {
    const char16_t vowel = VowelOf(base);
    if (vowel == 0 && base != u'\u3093' && base != u'\u30F3' && base != u'\uFF9D') return 0;
    if (IsProlongedSoundMark(mark)) return vowel != 0 ? vowel : base;  // ん ン ﾝ have no vowel: themselves
    if (mark == u'\u309E' || mark == u'\u30FE') return Voiced(base);
    return base;
}

}  // namespace

void RewriteForOrder(std::u16string& text, std::string& marks) {
    marks.clear();
    std::size_t used = 0;
    while (used < text.size() && !IsRewrittenForOrder(text[used])) ++used;
    char16_t previous = used == 0 ? 0 : text[used - 1];  // the character before, as it stood; 0 at the start
    for (std::size_t at = used; at < text.size(); ++at) {
        char16_t c = text[at];
        if (c == u'\u2015') c = u'\u30FC';
        if (c >= u'\uF900' && c <= u'\uFAFF') {
            text[used++] = static_cast<char16_t>(c - kCompatibilityIdeographShift);
        } else if (IsRepeatMark(c) && previous != 0) {
            char16_t reads = 0;
            if (IsPassedOver(previous)) {
                reads = previous;
            } else {
                // The character before, past voiced sound marks; for a run of
                // repeat marks, what the first one became.
                std::size_t base = used;
                while (base > 0 && IsVoicedSoundMark(text[base - 1])) --base;
                reads = base > 0 ? text[base - 1] : previous;
                if (const char16_t kana = RepeatedKana(c, reads)) {
                    reads = kana;
                    AddMark(marks, used, MarkKind(c));
                }
            }
            text[used++] = reads;
        } else if (IsPassedOver(c)) {
            AddMark(marks, used, MarkKind(c));
        } else {
            text[used++] = c;
        }
        previous = c;
    }
    text.resize(used);
}

}  // namespace zv
