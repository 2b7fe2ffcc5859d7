// The line-file reader on any bytes: lines hold no break and no NUL, they
// are the input's bytes in order, and writing them back reads back the same.

#include "FuzzSupport.h"

#include "platform/texts/LineFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = zv::fuzz::Bytes(data, size);
    const std::vector<std::string> lines = zv::SplitLines(bytes);

    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::string kept;  // the text without its breaks
    for (char c : text)
        if (c != '\r' && c != '\n') kept += c;
    std::string joined;
    std::size_t breaks = 0;
    for (const std::string& line : lines) {
        ZV_FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        joined += line;
    }
    ZV_FUZZ_CHECK(joined == kept);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++breaks;
    }
    // One line per break, plus a last line without one.
    const bool openLast = !text.empty() && text.back() != '\r' && text.back() != '\n';
    ZV_FUZZ_CHECK(lines.size() == breaks + (openLast ? 1 : 0));

    ZV_FUZZ_CHECK(zv::SplitLines(zv::JoinLines(lines)) == lines);
    return 0;
}
