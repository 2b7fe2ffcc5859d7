#pragma once
// The XDG base directories the desktop services write into.

#include <string>

namespace zv {

// The folder a base-directory variable names ("XDG_STATE_HOME"), or
// $HOME/underHome when it is unset or not absolute, as the rules say.
std::string XdgFolder(const char* variable, const char* underHome);
// Makes folder and the folders above it that are missing; false when one
// cannot be made.
bool MakeFolders(const std::string& folder, unsigned mode);

}  // namespace zv
