#pragma once
// UTF-8 as iCalendar files hold it, a code point at a time.

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The code point of utf8 at at, which moves past it; nullopt, one byte
// consumed, for a sequence that is no character (broken, overlong, a
// surrogate, past U+10FFFF).
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& at);
void AppendUtf8(std::string& to, char32_t c);
// Every byte part of a character, and none of them NUL.
bool IsUtf8(std::string_view bytes);

}  // namespace zv
