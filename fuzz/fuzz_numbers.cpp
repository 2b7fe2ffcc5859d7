// The number texts on any bytes: a value or the conversion error quoting the
// text, the exception-free forms agreeing, and integers written back reading
// back as the same value.

#include "FuzzSupport.h"

#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/NumberText.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

bool IsPlainDecimal(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return false;
    if (text[at] == '+' || text[at] == '-') ++at;
    if (at == text.size()) return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = zv::fuzz::Bytes(data, size);
    // Built piece by piece: gcc 12 warns falsely (-Wrestrict) about "'" + text.
    std::string quoted(1, '\'');
    quoted += zv::Cp932ToUtf8Lossy(text);
    quoted += '\'';
    // An error's message is a C string: a NUL byte in the text ends it there.
    // Stored texts never hold one (a line file ends at its first NUL).
    const auto shown = [](std::string message) { return message.substr(0, message.find('\0')); };

    std::optional<std::int32_t> integer;
    try {
        integer = zv::StrToInt(text);
    } catch (const zv::ConversionError& e) {
        ZV_FUZZ_CHECK(e.Message() == shown(quoted + " は整数ではありません"));
    }
    std::int32_t tried = 12345;
    ZV_FUZZ_CHECK(zv::TryStrToInt(text, tried) == integer.has_value());
    ZV_FUZZ_CHECK(integer ? tried == *integer : tried == 12345);
    if (integer) {
        const std::string written = zv::IntToStr(*integer);
        ZV_FUZZ_CHECK(zv::StrToInt(written) == *integer);
        ZV_FUZZ_CHECK(zv::IntToStr(zv::StrToInt(written)) == written);
    }

    std::optional<double> real;
    try {
        real = zv::StrToFloat(text);
    } catch (const zv::ConversionError& e) {
        ZV_FUZZ_CHECK(e.Message() == shown(quoted + " は浮動小数点数ではありません"));
    }
    double triedReal = 0.5;
    ZV_FUZZ_CHECK(zv::TryStrToFloat(text, triedReal) == real.has_value());
    if (real) {
        ZV_FUZZ_CHECK(std::isfinite(*real));
        ZV_FUZZ_CHECK(triedReal == *real);
    }

    // A plain decimal integer reads alike both ways; the day field of a
    // plan line relies on that.
    if (IsPlainDecimal(text) && integer) ZV_FUZZ_CHECK(real && *real == static_cast<double>(*integer));
    return 0;
}
