/*
 * Pins the exact wording of the platform's errors and the text that an exception box makes of a
 * message. The error messages are compared as UTF-8, even where a value put into them arrives in
 * code page 932. Each row builds its error only when its test runs, through a stored function. The
 * box text depends on nothing but the last byte of the message.
 */
#include <gtest/gtest.h>

#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "tests/support/RowName.h"

#include <functional>

namespace zv::test {
namespace {

using test::PrintTo;

struct MessageRow {
    std::string name;
    // Whatever a lambda builds is returned as a plain PlatformError by value. The text must
    // therefore be held in that base part; a Message() overridden in a derived type would not be
    // seen here.
    std::function<PlatformError()> make;
    std::string message;
};

class ErrorMessage : public ::testing::TestWithParam<MessageRow> {};

TEST_P(ErrorMessage, IsTheFixedText) { EXPECT_EQ(GetParam().make().Message(), GetParam().message); }

// NotInteger takes code page 932 text, hence the Sjis call, and its message holds the same digits
// in UTF-8. File errors take path bytes instead, and a byte that is not valid UTF-8 shows as
// U+FFFD. PictureTooLarge gets width, height and the side of the largest square, so 8192 appears
// twice in its text.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorMessage,
    ::testing::Values(
        MessageRow{"BadDate", [] { return ConversionError::BadDate(); }, "日付に変換できない値が渡されました"},
        MessageRow{"NotInteger", [] { return ConversionError::NotInteger("12a"); }, "'12a' は整数ではありません"},
        MessageRow{"NotIntegerJapanese", [] { return ConversionError::NotInteger(Sjis("１２")); },
                   "'１２' は整数ではありません"},
        MessageRow{"NotIntegerEmpty", [] { return ConversionError::NotInteger(""); }, "'' は整数ではありません"},
        MessageRow{"NotFloat", [] { return ConversionError::NotFloat("1,5"); }, "'1,5' は浮動小数点数ではありません"},
        MessageRow{"FileOpen", [] { return FileOpenError("sub/Plan.txt"); }, "ファイル sub/Plan.txt は開けません"},
        MessageRow{"FileOpenJapanesePath", [] { return FileOpenError("予定/Plan.txt"); },
                   "ファイル 予定/Plan.txt は開けません"},
        MessageRow{"FileOpenBrokenPathBytes", [] { return FileOpenError("a\xFF.txt"); },
                   "ファイル a\xEF\xBF\xBD.txt は開けません"},
        MessageRow{"FileCreate", [] { return FileCreateError("./Option.dat"); },
                   "ファイル ./Option.dat を作成できません"},
        MessageRow{"StreamWrite", [] { return StreamWriteError(); }, "ストリームへの書き込みエラー"},
        MessageRow{"InvalidBitmap", [] { return InvalidBitmapError(); }, "ビットマップイメージが不正です"},
        MessageRow{"Jpeg", [] { return JpegError(42); }, "JPEG エラー #42"},
        MessageRow{"PictureTooLarge", [] { return PictureTooLargeError(16384, 9000, 8192); },
                   "画像が大きすぎます (16384 × 9000 ピクセル)。使える画像は 8192 × 8192 ピクセル分までです"},
        MessageRow{"RangeCheck", [] { return RangeCheckError(); }, "範囲チェックエラー"},
        MessageRow{"ListIndex", [] { return ListIndexError(-1); }, "リストのインデックスが範囲を超えています (-1)"},
        MessageRow{"ScrollBarRange", [] { return ScrollBarRangeError(); },
                   "スクロールバー プロパティが範囲を越えました"},
        MessageRow{"MemoLimit", [] { return MemoLimitError(); }, "文字列の大きさが メモ の制限を越えました"}),
    RowName{});

TEST(JpegErrorTest, KeepsTheLibraryCode) { EXPECT_EQ(JpegError(7).Code(), 7); }

struct BoxRow {
    std::string name;
    std::string message;
    std::string shown;
};

class ExceptionBox : public ::testing::TestWithParam<BoxRow> {};

TEST_P(ExceptionBox, AppendsAFullStopByTheLastByte) {
    EXPECT_EQ(ExceptionBoxText(GetParam().message), GetParam().shown);
}

// The rows mark the edges of the rule: a last byte from 0x01 to 0x2E, such as a space, ")" or ".",
// leaves the message alone, while 0x00 and anything from 0x2F up gets a full stop. The Japanese
// row ends in a byte above 0x7F, which has to count as large even where char is signed. NulByte
// needs explicit lengths, since a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(Errors, ExceptionBox,
                         ::testing::Values(BoxRow{"Empty", "", ""},
                                           BoxRow{"Japanese", "範囲チェックエラー", "範囲チェックエラー."},
                                           BoxRow{"ClosingParenthesis", "リストのインデックスが範囲を超えています (3)",
                                                  "リストのインデックスが範囲を超えています (3)"},
                                           BoxRow{"FullStopAlready", "done.", "done."},
                                           BoxRow{"Byte01", "x\x01", "x\x01"}, BoxRow{"Space", "x ", "x "},
                                           BoxRow{"Byte2F", "a/", "a/."}, BoxRow{"Digit", "#42", "#42."},
                                           BoxRow{"NulByte", std::string("x\0", 2), std::string("x\0.", 3)},
                                           BoxRow{"HighByte", "x\x7F", "x\x7F."}),
                         RowName{});

}  // namespace
}  // namespace zv::test
