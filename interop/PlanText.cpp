#include "interop/PlanText.h"

#include <optional>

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

// The next code point of utf8 from at, or nullopt (one byte consumed) for a
// broken sequence.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++at;
        return std::nullopt;
    }
    if (at + static_cast<std::size_t>(length) > utf8.size()) {
        ++at;
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no characters.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++at;
        return std::nullopt;
    }
    at += static_cast<std::size_t>(length);
    return c;
}

void AppendUtf8(std::string& to, char32_t c) {
    if (c < 0x80) {
        to.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        to.push_back(static_cast<char>(0xC0 | (c >> 6)));
        to.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        to.push_back(static_cast<char>(0xE0 | (c >> 12)));
        to.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        to.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        to.push_back(static_cast<char>(0xF0 | (c >> 18)));
        to.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        to.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        to.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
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
