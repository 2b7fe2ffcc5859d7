#include "platform/texts/CodePage932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace zv {
namespace {

// One converter per direction and thread; iconv descriptors carry shift state,
// so each conversion resets it first.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in. At a sequence iconv refuses, mend(in, out) may
    // convert it itself and give how many bytes of in it took; otherwise the
    // conversion fails (nullopt), or when lossy one byte is skipped and
    // replacement written in its place.
    template <typename Mend>
    std::optional<std::string> Run(std::string_view in, Mend&& mend, const char* replacement) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(in.size() * 2 + 4);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (rc != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            std::size_t taken = mend(std::string_view(src, srcLeft), out);
            if (taken == 0) {
                if (!replacement) return std::nullopt;
                out += replacement;  // EILSEQ or EINVAL (cut short): skip one byte
                taken = 1;
            }
            src += taken;
            srcLeft -= taken;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        return out;
    }

private:
    iconv_t cd_;
};

Converter& FromCp932() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}
Converter& ToCp932() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
// The length of the well-formed UTF-8 sequence at `at`, or 0. Checked here
// rather than by iconv: glibc's UTF-8 decoder also takes the old five- and
// six-byte forms (values past U+10FFFF), which would pass into a message as
// bytes that are not UTF-8.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c == 0xE0)
        length = 3, low = 0xA0;  // no overlong forms
    else if (c == 0xED)
        length = 3, high = 0x9F;  // no surrogates
    else if (c >= 0xE1 && c <= 0xEF)
        length = 3;
    else if (c == 0xF0)
        length = 4, low = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
        length = 4;
    else if (c == 0xF4)
        length = 4, high = 0x8F;  // nothing past U+10FFFF
    else
        return 0;
    if (s.size() - at < length) return 0;
    const auto second = static_cast<unsigned char>(s[at + 1]);
    if (second < low || second > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 0;
    return length;
}

bool IsAscii(std::string_view s) {
    for (unsigned char ch : s)
        if (ch >= 0x80) return false;
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character of the well-formed UTF-8 sequence of length bytes at the start of s.
char32_t Utf8Character(std::string_view s, std::size_t length) {
    const auto first = static_cast<unsigned char>(s[0]);
    char32_t c = length == 1 ? first : length == 2 ? first & 0x1F : length == 3 ? first & 0x0F : first & 0x07;
    for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(s[k]) & 0x3F);
    return c;
}

// Where glibc stops at one of the five bytes only Windows maps: its character.
std::size_t MendDecoding(std::string_view rest, std::string& out) {
    const char32_t c = WindowsOnlyByteCharacter(static_cast<unsigned char>(rest[0]));
    if (c == 0) return 0;
    AppendUtf8(out, c);
    return 1;
}

// Where glibc stops at one of their characters: the byte.
std::size_t MendEncoding(std::string_view rest, std::string& out) {
    const std::size_t length = Utf8SequenceAt(rest, 0);
    if (length == 0) return 0;
    const unsigned char byte = WindowsOnlyByteOf(Utf8Character(rest, length));
    if (byte == 0) return 0;
    out += static_cast<char>(byte);
    return length;
}

}  // namespace

char32_t WindowsOnlyByteCharacter(unsigned char byte) {
    switch (byte) {
        case 0x80: return 0x0080;
        case 0xA0: return 0xF8F0;
        case 0xFD: return 0xF8F1;
        case 0xFE: return 0xF8F2;
        case 0xFF: return 0xF8F3;
        default: return 0;
    }
}

unsigned char WindowsOnlyByteOf(char32_t character) {
    switch (character) {
        case 0x0080: return 0x80;
        case 0xF8F0: return 0xA0;
        case 0xF8F1: return 0xFD;
        case 0xF8F2: return 0xFE;
        case 0xF8F3: return 0xFF;
        default: return 0;
    }
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    if (IsAscii(cp932)) return std::string(cp932);
    return FromCp932().Run(cp932, MendDecoding, nullptr);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    return ToCp932().Run(utf8, MendEncoding, nullptr);
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    if (IsAscii(cp932)) return std::string(cp932);
    return *FromCp932().Run(cp932, MendDecoding, "\xEF\xBF\xBD");
}

std::string PathToUtf8Lossy(std::string_view path) {
    if (IsAscii(path)) return std::string(path);
    std::string out;
    out.reserve(path.size() + 8);
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t length = Utf8SequenceAt(path, at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // one replacement per byte that starts no character
            ++at;
        } else {
            out.append(path.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::string Sjis(std::string_view utf8Literal) {
    auto converted = Utf8ToCp932(utf8Literal);
    if (!converted) throw std::logic_error("text outside code page 932: " + std::string(utf8Literal));
    return *converted;
}

}  // namespace zv
