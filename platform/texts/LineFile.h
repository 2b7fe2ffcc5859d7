#pragma once
// Text files read and written whole as lists of lines (bytes as they are).

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// CR, LF and CR LF each end one line (LF CR is two breaks); a last line
// without a break is a line; a break at the very end adds no empty line; an
// empty text has no lines; everything from the first NUL byte on is ignored.
std::vector<std::string> SplitLines(std::string_view bytes);

// Reads a file (others may read it meanwhile, not write: see ReadWholeFile
// in Files.h). Throws FileOpenError with the path exactly as passed.
std::vector<std::string> ReadLineFile(const std::string& path);

// The bytes of a line file: every line followed by CR LF; no lines give none.
std::string JoinLines(const std::vector<std::string>& lines);

// Writes JoinLines(lines), saved atomically (AtomicFile.h): FileCreateError
// when the file cannot be written in place, StreamWriteError when writing
// fails; either way the old file stays whole.
void WriteLineFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace zv
