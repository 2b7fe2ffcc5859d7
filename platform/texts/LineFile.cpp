#include "platform/texts/LineFile.h"

#include "platform/texts/AtomicFile.h"
#include "platform/texts/Files.h"

namespace zv {

std::vector<std::string> SplitLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        char c = bytes[at];
        if (c != '\r' && c != '\n') {
            ++at;
            continue;
        }
        lines.emplace_back(bytes.substr(start, at - start));
        ++at;
        if (c == '\r' && at < bytes.size() && bytes[at] == '\n') ++at;
        start = at;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::vector<std::string> ReadLineFile(const std::string& path) { return SplitLines(ReadWholeFile(path)); }

std::string JoinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

void WriteLineFile(const std::string& path, const std::vector<std::string>& lines) {
    SaveFileAtomically(path, JoinLines(lines));
}

}  // namespace zv
