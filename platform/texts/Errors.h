#pragma once
// The errors the calendar and the converter show to the user. Each carries its
// message, built from one fixed text in exactly one place (Errors.cpp).
// Messages are UTF-8; the parts they quote are converted from the bytes they
// came from (code page 932 for stored texts, file-system bytes for paths).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zv {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that is not a number, or a date that does not exist.
class ConversionError : public PlatformError {
public:
    using PlatformError::PlatformError;
    static ConversionError NotInteger(std::string_view cp932Text);  // "'%s' は整数ではありません"
    static ConversionError NotFloat(std::string_view cp932Text);    // "'%s' は浮動小数点数ではありません"
    static ConversionError BadDate();  // "日付に変換できない値が渡されました"
};

class FileOpenError : public PlatformError {  // "ファイル %s は開けません"
public:
    explicit FileOpenError(std::string_view path);
};

class FileCreateError : public PlatformError {  // "ファイル %s を作成できません"
public:
    explicit FileCreateError(std::string_view path);
};

class StreamWriteError : public PlatformError {  // "ストリームへの書き込みエラー"
public:
    StreamWriteError();
};

class InvalidBitmapError : public PlatformError {  // "ビットマップイメージが不正です"
public:
    InvalidBitmapError();
};

class JpegError : public PlatformError {  // "JPEG エラー #%d"
public:
    explicit JpegError(int code);
    int Code() const { return code_; }

private:
    int code_;
};

// A picture larger than the program shows, with the side of the largest
// square picture it does show.
// "画像が大きすぎます (%d × %d ピクセル)。使える画像は %d × %d ピクセル分までです"
class PictureTooLargeError : public PlatformError {
public:
    PictureTooLargeError(std::int64_t width, std::int64_t height, std::int64_t largestSquareSide);
    std::int64_t Width() const { return width_; }
    std::int64_t Height() const { return height_; }

private:
    std::int64_t width_, height_;
};

class RangeCheckError : public PlatformError {  // "範囲チェックエラー"
public:
    RangeCheckError();
};

class ListIndexError : public PlatformError {  // "リストのインデックスが範囲を超えています (%d)"
public:
    explicit ListIndexError(std::int64_t index);
};

class ScrollBarRangeError : public PlatformError {  // "スクロールバー プロパティが範囲を越えました"
public:
    ScrollBarRangeError();
};

class MemoLimitError : public PlatformError {  // "文字列の大きさが メモ の制限を越えました"
public:
    MemoLimitError();
};

// The text the standard exception box shows for a message: a full stop is
// appended unless the message is empty or ends in a byte from 0x01 to 0x2E.
std::string ExceptionBoxText(std::string_view message);

}  // namespace zv
