#pragma once
// A file's bytes, read and written whole, for fixtures and for checking
// what a program wrote byte for byte. Paths are file-system bytes.

#include <string>
#include <vector>

namespace zv::test {

// Empty when the file cannot be read.
std::string ReadBytes(const std::string& path);
// Throws std::runtime_error when the file cannot be written.
void WriteBytes(const std::string& path, const std::string& bytes);
// Each line followed by CR LF, as the programs write their files.
void WriteLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace zv::test
