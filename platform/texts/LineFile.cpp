#include "platform/texts/LineFile.h"

#include "platform/texts/AtomicFile.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Files.h"

#include <algorithm>
#include <ctime>

namespace zv {

namespace {

// How many line breaks the bytes hold, CR LF counting once: the number of
// lines, less one when the last line has no break.
std::size_t CountBreaks(std::string_view bytes) {
    const std::size_t feeds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    std::size_t returns = 0;
    for (std::size_t at = bytes.find('\r'); at != std::string_view::npos; at = bytes.find('\r', at + 1))
        if (at + 1 == bytes.size() || bytes[at + 1] != '\n') ++returns;
    return feeds + returns;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    // Counted first, so the list is made once at its size instead of being
    // moved to ever larger places while it grows.
    lines.reserve(CountBreaks(bytes) + 1);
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

std::vector<std::string> ReadLineFile(const std::string& path, bool* cutAtNul) {
    const std::string bytes = ReadWholeFile(path);
    if (cutAtNul != nullptr) *cutAtNul = bytes.find('\0') != std::string::npos;
    return SplitLines(bytes);
}

std::string DamagedCopyMessage(const std::string& copyPath) {
    return std::string(kDamagedCopyKept) + PathToUtf8Lossy(copyPath);
}

std::string KeepDamagedCopy(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string copy = path + ".damaged-" + stamp;
    // Two copies within a second (or a clock set back) never meet.
    for (int n = 2; PathExists(copy); ++n) copy = path + ".damaged-" + stamp + "-" + std::to_string(n);
    SaveFileAtomically(copy, bytes);
    return copy;
}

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
