#pragma once
// Whole-file saves that never leave a half-written file: the content goes to
// a temporary file in the same folder, is flushed to disk and renamed over
// the old file, keeping its permissions.

#include <string>
#include <string_view>

namespace zv {

// Throws FileCreateError(path) when the file cannot be opened for writing in
// place (read-only file, unwritable folder, a directory of that name), and
// StreamWriteError when writing, flushing or renaming fails.
void SaveFileAtomically(const std::string& path, std::string_view content);

}  // namespace zv
