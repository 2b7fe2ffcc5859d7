/*
 * Builds the message of each error when it is constructed, filling a fixed UTF-8 pattern with a
 * quoted text, path or number, and hands the finished string to the base class. Text arguments are
 * converted to UTF-8 before they are inserted, so one message never mixes encodings. A separate
 * function adds the closing full stop for display and leaves the stored message alone.
 */
#include "platform/texts/Errors.h"

#include "platform/texts/CodePage932.h"

namespace zv {
namespace {

// Replaces the first %s only and does not scan the result again, so a quoted text that itself
// contains %s appears unchanged. A pattern without the marker is returned as it is.
std::string Quote(std::string_view pattern, std::string_view utf8Argument) {
    std::string out(pattern);
    auto at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, utf8Argument);
    return out;
}

std::string Number(std::string_view pattern, std::int64_t value) {
    std::string out(pattern);
    auto at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(value));
    return out;
}

}  // namespace

ConversionError ConversionError::NotInteger(std::string_view cp932Text) {
    return ConversionError(Quote("'%s' は整数ではありません", Cp932ToUtf8Lossy(cp932Text)));
}

ConversionError ConversionError::NotFloat(std::string_view cp932Text) {
    return ConversionError(Quote("'%s' は浮動小数点数ではありません", Cp932ToUtf8Lossy(cp932Text)));
}

ConversionError ConversionError::BadDate() { return ConversionError("日付に変換できない値が渡されました"); }

FileOpenError::FileOpenError(std::string_view path)
    : PlatformError(Quote("ファイル %s は開けません", PathToUtf8Lossy(path))) {}

FileCreateError::FileCreateError(std::string_view path)
    : PlatformError(Quote("ファイル %s を作成できません", PathToUtf8Lossy(path))) {}

StreamWriteError::StreamWriteError() : PlatformError("ストリームへの書き込みエラー") {}

InvalidBitmapError::InvalidBitmapError() : PlatformError("ビットマップイメージが不正です") {}

JpegError::JpegError(int code) : PlatformError(Number("JPEG エラー #%d", code)), code_(code) {}

// Joined piece by piece because Number fills just one marker. The side is printed twice, as width
// and height, and is not kept, while the picture's own measurements stay readable through the
// accessors.
PictureTooLargeError::PictureTooLargeError(std::int64_t width, std::int64_t height, std::int64_t largestSquareSide)
    : PlatformError("画像が大きすぎます (" + std::to_string(width) + " × " + std::to_string(height) +
                    " ピクセル)。使える画像は " + std::to_string(largestSquareSide) + " × " +
                    std::to_string(largestSquareSide) + " ピクセル分までです"),
      width_(width),
      height_(height) {}

RangeCheckError::RangeCheckError() : PlatformError("範囲チェックエラー") {}

ListIndexError::ListIndexError(std::int64_t index)
    : PlatformError(Number("リストのインデックスが範囲を超えています (%d)", index)) {}

ScrollBarRangeError::ScrollBarRangeError() : PlatformError("スクロールバー プロパティが範囲を越えました") {}

MemoLimitError::MemoLimitError() : PlatformError("文字列の大きさが メモ の制限を越えました") {}

std::string ExceptionBoxText(std::string_view message) {
    std::string out(message);
    if (out.empty()) return out;
    auto last = static_cast<unsigned char>(out.back());
    // A message ending in "." (0x2E) or ")" (0x29) stays as it is, whereas "?" (0x3F) gets a full
    // stop. So does Japanese text, whose last UTF-8 byte is 0x80 or above.
    if (last >= 0x01 && last <= 0x2E) return out;
    return out + ".";
}

}  // namespace zv
