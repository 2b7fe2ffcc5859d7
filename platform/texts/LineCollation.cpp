#include "platform/texts/LineCollation.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "platform/texts/CodePage932.h"
#include "platform/texts/LineOrderTailoring.h"
#include "platform/texts/LineOrderText.h"

namespace zv {
namespace {

// ICU's table, like glibc's, lacks five single bytes that Windows maps; they
// are decoded here as Windows has them (CodePage932.h). Any other byte that
// does not decode becomes a private-use character of its own (U+F700 + byte),
// outside the ranges of the code page's user-defined characters (U+E000 to
// U+E757) and of those bytes (U+F8F0 to U+F8F3). Distinct bad bytes thus stay
// distinct in the order instead of all becoming one ignorable substitute.
constexpr UChar kUndecodableBase = 0xF700;

void U_CALLCONV KeepUndecodableBytes(const void*, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                                     UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
    *error = U_ZERO_ERROR;
    for (int32_t i = 0; i < length && U_SUCCESS(*error); ++i) {
        const auto byte = static_cast<unsigned char>(codeUnits[i]);
        const char32_t windows = WindowsOnlyByteCharacter(byte);
        UChar stand = static_cast<UChar>(windows != 0 ? windows : kUndecodableBase + byte);
        ucnv_cbToUWriteUChars(args, &stand, 1, 0, error);
    }
}

UConverter* OpenConverter() {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-932", &error);
    if (U_SUCCESS(error)) ucnv_setToUCallBack(converter, KeepUndecodableBytes, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) {
        if (converter) ucnv_close(converter);
        throw std::runtime_error(std::string("ICU set-up for the line order failed: ") + u_errorName(error));
    }
    return converter;
}

// Decodes bytes with the converter and folds the case.
void DecodeAndFold(UConverter* converter, std::string_view line, std::u16string& decoded, std::u16string& out) {
    if (line.size() > INT32_MAX / 2) throw std::length_error("line too long to order");
    // Each byte gives at most one UTF-16 unit in this code page, so the first
    // guess is enough; the retries only guard against a surprise.
    int32_t capacity = static_cast<int32_t>(line.size()) + 1;
    int32_t used = 0;
    for (;;) {
        decoded.resize(static_cast<std::size_t>(capacity));
        UErrorCode error = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter);
        used =
            ucnv_toUChars(converter, decoded.data(), capacity, line.data(), static_cast<int32_t>(line.size()), &error);
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            capacity = used + 1;
            continue;
        }
        if (U_FAILURE(error)) throw std::runtime_error("code page 932 decoding failed");
        decoded.resize(static_cast<std::size_t>(used));
        break;
    }
    capacity = used + 1;
    for (;;) {
        out.resize(static_cast<std::size_t>(capacity));
        UErrorCode error = U_ZERO_ERROR;
        int32_t n = u_strFoldCase(out.data(), capacity, decoded.data(), used, U_FOLD_CASE_DEFAULT, &error);
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            capacity = n + 1;
            continue;
        }
        if (U_FAILURE(error)) throw std::runtime_error("case folding failed");
        out.resize(static_cast<std::size_t>(n));
        return;
    }
}

}  // namespace

LineCollation& LineCollation::ForThisThread() {
    thread_local LineCollation collation;
    return collation;
}

// The tailored collation with letter case folded away beforehand, as the old
// platform's case-insensitive comparison has it, while voicing marks, small
// kana, width and kana type still order lines. Punctuation is not ignorable,
// so ':' sorts before the digits and "38766:10:" before "38766:2:".
LineCollation::LineCollation() {
    UErrorCode error = U_ZERO_ERROR;
    collator_ = ucol_clone(&LineOrderCollator(), &error);
    if (U_FAILURE(error)) {
        Close();
        throw std::runtime_error(std::string("ICU set-up for the line order failed: ") + u_errorName(error));
    }
    try {
        converter_ = OpenConverter();
    } catch (...) {
        Close();
        throw;
    }
}

LineCollation::~LineCollation() { Close(); }

void LineCollation::Close() {
    if (converter_) ucnv_close(converter_);
    if (collator_) ucol_close(collator_);
    converter_ = nullptr;
    collator_ = nullptr;
}

void LineCollation::Prepare(std::string_view line, OrderText& out) {
    DecodeAndFold(converter_, line, decoded_, out.text);
    RewriteForOrder(out.text, out.marks);
}

int LineCollation::Compare(const OrderText& a, const OrderText& b) const {
    const int byText = ucol_strcoll(collator_, a.text.data(), static_cast<int32_t>(a.text.size()), b.text.data(),
                                    static_cast<int32_t>(b.text.size()));
    if (byText != 0) return byText;
    return a.marks.compare(b.marks);
}

// The collation's key without its closing 0, then, when there are marks, a 0
// and the marks. The 0 sorts below every byte of a collation key, so the
// marks count only between lines of one collation key.
std::size_t LineCollation::SortKey(const OrderText& line, std::uint8_t* room, std::size_t capacity) const {
    const int32_t withZero = ucol_getSortKey(collator_, line.text.data(), static_cast<int32_t>(line.text.size()), room,
                                             static_cast<int32_t>(std::min<std::size_t>(capacity, INT32_MAX)));
    if (withZero <= 0) throw std::runtime_error("sort key failed");
    const std::size_t collationBytes = static_cast<std::size_t>(withZero) - 1;
    const std::size_t bytes = line.marks.empty() ? collationBytes : collationBytes + 1 + line.marks.size();
    const std::size_t needed = std::max(bytes, static_cast<std::size_t>(withZero));
    if (needed > capacity) return needed;
    if (!line.marks.empty()) std::memcpy(room + collationBytes + 1, line.marks.data(), line.marks.size());
    return bytes;
}

}  // namespace zv
