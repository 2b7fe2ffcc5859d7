#pragma once
// Number texts as the stored files hold them.

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// Optional leading spaces, an optional sign directly before the digits, then
// decimal digits, or hexadecimal after "$", "x", "X", "0x" or "0X" (values from
// 80000000 hex on come out negative). Nothing may follow. Throws
// ConversionError::NotInteger quoting the whole text.
// A sign may also stand before a hexadecimal prefix ("-$10" is -16); the
// 32-bit value is then negated with wrap-around.
std::int32_t StrToInt(std::string_view text);
// The same rules without an exception; value is untouched on failure.
bool TryStrToInt(std::string_view text, std::int32_t& value);

// Decimal real number: leading and trailing spaces, sign, "." as decimal
// separator, exponent; no hexadecimal, no infinities. Independent of the
// process locale. Throws ConversionError::NotFloat, also for values beyond
// the range of a double.
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);

// Plain decimal digits, a leading minus sign for negatives.
std::string IntToStr(std::int64_t value);

}  // namespace zv
