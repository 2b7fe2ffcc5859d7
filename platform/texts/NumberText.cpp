#include "platform/texts/NumberText.h"

#include "platform/texts/Errors.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace zv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

size_t SkipSpaces(std::string_view text, size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}

// Length of a hexadecimal prefix at `at` ("$", "x", "X", "0x", "0X"), or 0.
size_t HexPrefixLength(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    char c = text[at];
    if (c == '$' || c == 'x' || c == 'X') return 1;
    if (c == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) return 2;
    return 0;
}

// Hex digits up to the end of the text, as an unsigned 32-bit value.
bool ParseHexTail(std::string_view digits, std::uint32_t& value) {
    if (digits.empty()) return false;
    std::uint64_t v = 0;
    for (char c : digits) {
        int d = HexDigitValue(c);
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint64_t>(d);
        if (v > 0xFFFFFFFFu) return false;  // leading zeros stay allowed, big values do not
    }
    value = static_cast<std::uint32_t>(v);
    return true;
}

bool ParseDecimalTail(std::string_view digits, bool negative, std::int32_t& value) {
    if (digits.empty()) return false;
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t v = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > limit) return false;
    }
    value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v));
    return true;
}

// Number texts are always written with "." whatever the process locale says
// (Qt sets the user's locale at start-up), so parsing uses a fixed C locale.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// Digits with at most one ".", at least one digit in all; then an optional
// exponent with its own digits. Returns the end of the number, or npos.
size_t ScanReal(std::string_view text, size_t at) {
    size_t digits = 0;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
    }
    if (digits == 0) return std::string_view::npos;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        size_t expDigits = 0;
        while (at < text.size() && IsDigit(text[at])) ++at, ++expDigits;
        if (expDigits == 0) return std::string_view::npos;
    }
    return at;
}

}  // namespace

bool TryStrToInt(std::string_view text, std::int32_t& value) {
    size_t at = SkipSpaces(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (size_t prefix = HexPrefixLength(text, at)) {
        // A sign before a hexadecimal prefix ("-$10") is accepted, as the
        // stored files of the old platform may hold it: the 32-bit value is
        // negated with wrap-around, so "-$FFFFFFFF" is 1.
        std::uint32_t bits;
        if (!ParseHexTail(text.substr(at + prefix), bits)) return false;
        if (negative) bits = 0u - bits;
        value = static_cast<std::int32_t>(bits);
        return true;
    }
    return ParseDecimalTail(text.substr(at), negative, value);
}

std::int32_t StrToInt(std::string_view text) {
    std::int32_t value;
    if (!TryStrToInt(text, value)) throw ConversionError::NotInteger(text);
    return value;
}

bool TryStrToFloat(std::string_view text, double& value) {
    size_t at = SkipSpaces(text, 0);
    size_t numberStart = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t end = ScanReal(text, at);
    if (end == std::string_view::npos) return false;
    if (SkipSpaces(text, end) != text.size()) return false;
    std::string number(text.substr(numberStart, end - numberStart));
    double parsed = strtod_l(number.c_str(), nullptr, CLocale());
    if (!std::isfinite(parsed)) return false;  // too large for a double
    value = parsed;
    return true;
}

double StrToFloat(std::string_view text) {
    double value;
    if (!TryStrToFloat(text, value)) throw ConversionError::NotFloat(text);
    return value;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

}  // namespace zv
