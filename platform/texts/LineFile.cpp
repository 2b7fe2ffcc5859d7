#include "platform/texts/LineFile.h"

#include "platform/texts/AtomicFile.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Files.h"
#include "platform/texts/InParts.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>

namespace zv {

namespace {

template <typename Line>
void AppendLines(std::string_view bytes, std::vector<Line>& lines) {
    // No line is longer than its break, so this is enough for all of them
    // and the list is made once at its size; what is reserved and not used
    // is never touched.
    lines.reserve(lines.size() + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) +
                  static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r')) + 1);
    for (LineCursor cursor(bytes); cursor.More();) lines.emplace_back(cursor.Next());
}

// A long text is split in parts side by side: at a million lines the
// allocations of the lines, and the fresh memory they take, are most of a
// start-up's wait.
constexpr std::size_t kBytesPerPart = std::size_t{1} << 20;

template <typename Line>
std::vector<Line> SplitInto(std::string_view bytes) {
    const std::vector<std::string_view> parts = TextParts(bytes, PartsFor(bytes.size(), kBytesPerPart));
    std::vector<Line> lines;
    if (parts.size() == 1) {
        AppendLines(parts[0], lines);
        return lines;
    }
    std::vector<std::vector<Line>> pieces(parts.size());
    RunInParts(parts.size(), [&](std::size_t part) { AppendLines(parts[part], pieces[part]); });
    std::size_t count = 0;
    for (const auto& piece : pieces) count += piece.size();
    lines.reserve(count);
    for (auto& piece : pieces) {
        lines.insert(lines.end(), std::make_move_iterator(piece.begin()), std::make_move_iterator(piece.end()));
        std::vector<Line>().swap(piece);
    }
    return lines;
}

}  // namespace

std::string_view LineCursor::Next() {
    const char* data = bytes_.data();
    const std::size_t size = bytes_.size();
    // The next line feed is looked for once and kept, so a text of lone CRs
    // is not searched to its end for every line.
    if (feed_ < at_ || !feedKnown_) {
        const void* feed = std::memchr(data + at_, '\n', size - at_);
        feed_ = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - data) : size;
        feedKnown_ = true;
    }
    const std::size_t start = at_;
    if (const void* found = std::memchr(data + at_, '\r', feed_ - at_)) {
        const auto cr = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        at_ = cr + 1;
        if (at_ < size && data[at_] == '\n') ++at_;
        return bytes_.substr(start, cr - start);
    }
    at_ = feed_ < size ? feed_ + 1 : size;
    return bytes_.substr(start, feed_ - start);
}

std::vector<std::string_view> TextParts(std::string_view bytes, std::size_t parts) {
    bytes = bytes.substr(0, bytes.find('\0'));
    parts = std::max<std::size_t>(parts, 1);
    std::vector<std::string_view> cut;
    cut.reserve(parts);
    std::size_t start = 0;
    for (std::size_t part = 1; part < parts && start < bytes.size(); ++part) {
        const std::size_t feed = bytes.find('\n', std::max(start, bytes.size() / parts * part));
        if (feed == std::string_view::npos) break;
        cut.push_back(bytes.substr(start, feed + 1 - start));
        start = feed + 1;
    }
    cut.push_back(bytes.substr(start));
    return cut;
}

std::vector<std::string> SplitLines(std::string_view bytes) { return SplitInto<std::string>(bytes); }

std::vector<std::string_view> SplitLineViews(std::string_view bytes) { return SplitInto<std::string_view>(bytes); }

bool HoldsLines(std::string_view bytes, const std::vector<std::string>& lines) {
    LineCursor cursor(bytes.substr(0, bytes.find('\0')));
    for (const std::string& line : lines)
        if (!cursor.More() || cursor.Next() != line) return false;
    return !cursor.More();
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
