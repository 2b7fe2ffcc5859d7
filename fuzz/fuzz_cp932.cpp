// Code page 932 conversion on any bytes. Text read from a file and shown in
// a field must go back to code page 932 when saved and mean the same; UTF-8
// typed into a field goes to code page 932 and back unchanged (but for the
// look-alikes listed below), or is refused as a whole; the lossy forms for
// messages never fail.

#include "FuzzSupport.h"

#include "interop/Utf8Text.h"
#include "platform/texts/CodePage932.h"

#include <optional>
#include <string>

namespace {

// Well-formed UTF-8 without surrogates or values past U+10FFFF; NUL is a
// character here (the code page holds it).
bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (!zv::NextCodePoint(s, i)) return false;
    return true;
}

// What well-formed UTF-8 comes back as after a trip through the code page.
// glibc's table stores nine characters as their look-alikes (U+00A5 YEN SIGN
// as the backslash byte, U+301C WAVE DASH as the full-width tilde, ...) and
// drops the Unicode tag characters U+E0000 to U+E007F; everything else that
// converts at all comes back unchanged. The list pins that behaviour: any
// other change of a character is a finding.
std::string AfterRoundTrip(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        switch (cp) {
            case 0x00A2: cp = 0xFFE0; break;
            case 0x00A3: cp = 0xFFE1; break;
            case 0x00A5: cp = 0x005C; break;
            case 0x00AC: cp = 0xFFE2; break;
            case 0x2014: cp = 0x2015; break;
            case 0x2016: cp = 0x2225; break;
            case 0x203E: cp = 0x007E; break;
            case 0x2212: cp = 0xFF0D; break;
            case 0x301C: cp = 0xFF5E; break;
            default: break;
        }
        if (cp >= 0xE0000 && cp <= 0xE007F) continue;
        zv::AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = zv::fuzz::Bytes(data, size);

    // As stored bytes.
    if (const std::optional<std::string> utf8 = zv::Cp932ToUtf8(bytes)) {
        ZV_FUZZ_CHECK(IsUtf8(*utf8));
        const std::optional<std::string> back = zv::Utf8ToCp932(*utf8);
        ZV_FUZZ_CHECK(back.has_value());
        ZV_FUZZ_CHECK(zv::Cp932ToUtf8(*back) == utf8);
        ZV_FUZZ_CHECK(zv::Cp932ToUtf8Lossy(bytes) == *utf8);
    }
    const std::string lossy = zv::Cp932ToUtf8Lossy(bytes);
    ZV_FUZZ_CHECK(IsUtf8(lossy));

    // As typed text.
    if (const std::optional<std::string> cp932 = zv::Utf8ToCp932(bytes)) {
        ZV_FUZZ_CHECK(IsUtf8(bytes));
        ZV_FUZZ_CHECK(zv::Cp932ToUtf8(*cp932) == AfterRoundTrip(bytes));
    }
    const std::string path = zv::PathToUtf8Lossy(bytes);
    ZV_FUZZ_CHECK(IsUtf8(path));
    if (IsUtf8(bytes)) ZV_FUZZ_CHECK(path == bytes);
    return 0;
}
