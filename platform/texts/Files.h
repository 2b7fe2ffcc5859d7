#pragma once
// Small file-system services. Paths are the file system's own bytes.

#include <string>
#include <string_view>

namespace zv {

// Existence only: a directory counts, access rights are not tested; an empty
// path does not exist.
bool PathExists(std::string_view path);
// An existing regular file (not a directory).
bool FileExists(std::string_view path);
// The current directory followed by "/"; empty when it cannot be read.
std::string CurrentDirWithSeparator();
// The whole content of a file; throws FileOpenError(path) when it cannot be
// opened or read.
std::string ReadWholeFile(const std::string& path);

}  // namespace zv
