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
std::int32_t StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, std::int32_t& value);

// Decimal real number: leading and trailing spaces, sign, "." as decimal
// separator, exponent. Throws ConversionError::NotFloat.
double StrToFloat(std::string_view text);

// Plain decimal digits, a leading minus sign for negatives.
std::string IntToStr(std::int64_t value);

}  // namespace zv
