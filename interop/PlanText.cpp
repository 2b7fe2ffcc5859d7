#include "interop/PlanText.h"

#include <optional>

#include "interop/Utf8Text.h"
#include "platform/texts/CodePage932.h"

namespace zv {
namespace {

// Calendars on other systems write a few characters as their JIS mapping
// gives them, where code page 932 has the same glyph at another code point:
// those become the code page's, so "〜" stays a wave dash and not "〓".
char32_t Cp932Twin(char32_t c) {
    switch (c) {
        case 0x301C: return 0xFF5E;  // wave dash
        case 0x2016: return 0x2225;  // double vertical line
        case 0x2212: return 0xFF0D;  // minus sign
        case 0x00A2: return 0xFFE0;  // cent sign
        case 0x00A3: return 0xFFE1;  // pound sign
        case 0x00AC: return 0xFFE2;  // not sign
        case 0x2014: return 0x2015;  // em dash
        default: return c;
    }
}

// Marks that only shape the character before them (emoji presentation, skin
// tones, joiners, the byte order mark): on their own they would each leave a
// "〓" behind a character that is already there or already replaced.
bool IsInvisibleMark(char32_t c) {
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool IsLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029; }
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string PlanTextOfSummary(std::string_view utf8) {
    static const std::string kGeta = Sjis("〓");
    static const std::string kColon = Sjis("：");
    // Most summaries need no rule at all: one conversion of the whole text.
    bool plain = !utf8.empty();
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F || ch == ':') {
            plain = false;
            break;
        }
    }
    if (plain) {
        if (std::optional<std::string> whole = Utf8ToCp932(utf8)) return *whole;
    }

    std::string text;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<char32_t> next = NextCodePoint(utf8, at);
        if (!next) {
            text += kGeta;
            continue;
        }
        char32_t c = *next;
        if (c == '\r' && at < utf8.size() && utf8[at] == '\n') ++at;  // CR LF is one break
        if (IsLineBreak(c) || c == '\t') {
            text.push_back(' ');
        } else if (c == ':') {
            text += kColon;
        } else if (IsControl(c) || IsInvisibleMark(c)) {
            continue;
        } else {
            std::string one;
            AppendUtf8(one, Cp932Twin(c));
            const std::optional<std::string> bytes = Utf8ToCp932(one);
            text += bytes ? *bytes : kGeta;
        }
    }
    if (text.empty()) return Sjis("（無題）");
    return text;
}

bool SummaryOfPlanText(std::string_view cp932, std::string& utf8) {
    std::optional<std::string> text = Cp932ToUtf8(cp932);
    if (!text) return false;
    utf8 = std::move(*text);
    return true;
}

}  // namespace zv
