#pragma once
// Text files read and written whole as lists of lines (bytes as they are).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// CR, LF and CR LF each end one line (LF CR is two breaks); a last line
// without a break is a line; a break at the very end adds no empty line; an
// empty text has no lines; everything from the first NUL byte on is ignored.
std::vector<std::string> SplitLines(std::string_view bytes);
// The same lines as views into bytes, which must outlive them: no line is
// copied.
std::vector<std::string_view> SplitLineViews(std::string_view bytes);
// Whether SplitLines(bytes) would give lines, without making them.
bool HoldsLines(std::string_view bytes, const std::vector<std::string>& lines);

// The lines of a text without a NUL one by one, as SplitLines gives them.
class LineCursor {
public:
    explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}
    bool More() const { return at_ < bytes_.size(); }
    // The next line; only while More().
    std::string_view Next();

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::size_t feed_ = 0;
    bool feedKnown_ = false;
};

// The text before its first NUL cut into at most `parts` pieces (at least
// one), each but the last ending with a line feed: their lines, one piece
// after the other, are SplitLines(bytes), so the pieces can be looked
// through side by side.
std::vector<std::string_view> TextParts(std::string_view bytes, std::size_t parts);

// Reads a file (others may read it meanwhile, not write: see ReadWholeFile
// in Files.h). Throws FileOpenError with the path exactly as passed. When
// cutAtNul is given it tells whether the file holds a NUL byte, so that
// bytes were left out: a save of what was read would lose them.
std::vector<std::string> ReadLineFile(const std::string& path, bool* cutAtNul = nullptr);

// Before a file whose reading left bytes out (a NUL, a file of another
// encoding) is saved over: its bytes are kept as they are beside it, under
// path + ".damaged-YYYYMMDD-HHMMSS" (local time). Returns that path. Throws
// as ReadWholeFile and SaveFileAtomically do.
std::string KeepDamagedCopy(const std::string& path);

// What the user is told once such a copy is kept (UTF-8): the text, followed
// by the copy's path as shown, and the caption.
inline constexpr std::string_view kDamagedCopyKept =
    "Plan.txt は途中に NUL 文字があり、その後ろは読み込めませんでした。"
    "上書きする前の Plan.txt を次の名前で残しました:\n";
inline constexpr std::string_view kDamagedCopyCaption = "予定ファイル";
// That text with the copy's path (file-system bytes) as shown.
std::string DamagedCopyMessage(const std::string& copyPath);

// The bytes of a line file: every line followed by CR LF; no lines give none.
std::string JoinLines(const std::vector<std::string>& lines);

// Writes JoinLines(lines), saved atomically (AtomicFile.h): FileCreateError
// when the file cannot be written in place, StreamWriteError when writing
// fails; either way the old file stays whole.
void WriteLineFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace zv
