#pragma once
// A base directory as Korvel finds it at start-up, made here: a JPEG
// wallpaper of the given size (Wall.jpg), a panel sheet (Panel.bmp) and a
// plan file (Plan.txt); no Option.dat, so the defaults apply.

#include <cstdint>
#include <string>

namespace zv::bench {

// Creates the folder and its files; returns the folder with a trailing "/".
std::string MakeBaseFolder(const std::string& name, std::int32_t wallWidth, std::int32_t wallHeight, int plans);

}  // namespace zv::bench
