#pragma once
// The sample help text the About window shows.

#include <string>

namespace zv {

// Code page 932 bytes, every line ended by CR LF. Throws std::logic_error if
// the text ever gains a character the code page cannot hold.
std::string HelpTextCp932();

}  // namespace zv
