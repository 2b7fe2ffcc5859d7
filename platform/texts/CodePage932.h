#pragma once
// Code page 932 (Shift-JIS as Windows has it). Stored texts stay as these bytes;
// they become Unicode only at the edge of a widget or a message.

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Code page 932 bytes to UTF-8; nullopt when a byte sequence has no character.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
// UTF-8 to code page 932 bytes; nullopt when a character has no place in the
// code page (or the UTF-8 is broken). Nothing is ever replaced silently.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// The five single bytes that Windows maps and glibc's table leaves out: 0x80
// to U+0080, 0xA0 to U+F8F0, 0xFD to 0xFF to U+F8F1 to U+F8F3. Both
// conversions above take them as Windows does, so any bytes a Windows user
// stored come back unchanged. Gives the character of such a byte, or 0.
char32_t WindowsOnlyByteCharacter(unsigned char byte);
// The byte of such a character, or 0 for any other character.
unsigned char WindowsOnlyByteOf(char32_t character);

// For messages only: undecodable bytes become U+FFFD.
std::string Cp932ToUtf8Lossy(std::string_view cp932);
// For messages only: a path's file-system bytes as UTF-8, undecodable bytes as U+FFFD.
std::string PathToUtf8Lossy(std::string_view path);

// A fixed Japanese text of the program (written in UTF-8 in the source) as
// code page 932 bytes. Throws std::logic_error for a text the code page cannot hold.
std::string Sjis(std::string_view utf8Literal);

}  // namespace zv
