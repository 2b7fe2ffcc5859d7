#include "platform/texts/LineCollation.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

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

void U_CALLCONV KeepUndecodableBytes(const void*, UConverterToUnicodeArgs* args, const char* codeUnits,
                                     int32_t length, UConverterCallbackReason reason, UErrorCode* error) {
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

// Decodes bytes with the converter and folds the case: what every line goes
// through when the table below cannot take it.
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
        used = ucnv_toUChars(converter, decoded.data(), capacity, line.data(), static_cast<int32_t>(line.size()),
                             &error);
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

// Every character of the code page that decodes alone to one UTF-16 unit and
// folds to one unit, looked up by its bytes: one table for single bytes, one
// for byte pairs. Each entry is what the converter and the case folding give
// for those bytes, found by asking them once, so a line made only of such
// characters comes out the same as through them. A byte sequence without an
// entry (an undecodable byte, a lead byte without its partner) sends the
// whole line through them.
class FoldTable {
public:
    static constexpr char16_t kNone = 0xFFFF;  // never a decoding's result

    static const FoldTable& Get() {
        static const FoldTable table;
        return table;
    }

    char16_t Single(unsigned char byte) const { return single_[byte]; }
    char16_t Pair(unsigned char lead, unsigned char trail) const {
        return pair_[static_cast<std::size_t>(lead) << 8 | trail];
    }
    // Whether the byte is a character the order rewrites (LineOrderText.h),
    // and whether a pair with this lead byte may be one: asked per byte so
    // that most characters cost no check of their own.
    bool SingleRewritten(unsigned char byte) const { return singleRewritten_[byte]; }
    bool LeadMayBeRewritten(unsigned char lead) const { return leadRewritten_[lead]; }
    bool DigitsAndColonPlain() const { return digitsAndColonPlain_; }

private:
    FoldTable() : pair_(std::size_t{1} << 16, kNone) {
        std::fill(std::begin(single_), std::end(single_), kNone);
        UConverter* converter = OpenConverter();
        std::unique_ptr<UConverter, decltype(&ucnv_close)> closer(converter, ucnv_close);
        std::u16string decoded, folded;
        for (int b = 0; b < 256; ++b) {
            const char bytes[1] = {static_cast<char>(b)};
            single_[b] = OneUnit(converter, std::string_view(bytes, 1), decoded, folded, kUndecodableBase + b);
        }
        for (int lead = 0; lead < 256; ++lead) {
            singleRewritten_[lead] = single_[lead] != kNone && IsRewrittenForOrder(single_[lead]);
            leadRewritten_[lead] = false;
            if (single_[lead] != kNone) continue;  // a character of its own, never a lead byte
            for (int trail = 0; trail < 256; ++trail) {
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const char16_t unit = OneUnit(converter, std::string_view(bytes, 2), decoded, folded, kNone);
                pair_[static_cast<std::size_t>(lead) << 8 | static_cast<std::size_t>(trail)] = unit;
                leadRewritten_[lead] = leadRewritten_[lead] || (unit != kNone && IsRewrittenForOrder(unit));
            }
        }
        digitsAndColonPlain_ = single_[':'] == u':' && ColonAndDigitsRankedApart();
        for (char digit = '0'; digit <= '9'; ++digit)
            digitsAndColonPlain_ = digitsAndColonPlain_ && single_[static_cast<unsigned char>(digit)] == digit;
    }

    // Whether the collation puts ':' before '0' before '1' ... before '9',
    // each apart already at the first level, which is what lets the first
    // differing byte among them decide. Asked once rather than assumed, so
    // that another ICU never makes the shortcut wrong, only unused.
    static bool ColonAndDigitsRankedApart() {
        UErrorCode error = U_ZERO_ERROR;
        std::unique_ptr<UCollator, decltype(&ucol_close)> collator(ucol_clone(&LineOrderCollator(), &error),
                                                                   ucol_close);
        if (U_FAILURE(error)) return false;
        ucol_setStrength(collator.get(), UCOL_PRIMARY);
        const char16_t ranked[] = u":0123456789";
        for (int i = 0; i + 1 < 11; ++i)
            if (ucol_strcoll(collator.get(), &ranked[i], 1, &ranked[i + 1], 1) != UCOL_LESS) return false;
        return true;
    }

    // The one unit bytes decode and fold to, or kNone. stand is what the
    // converter writes for the bytes when it cannot decode them.
    static char16_t OneUnit(UConverter* converter, std::string_view bytes, std::u16string& decoded,
                            std::u16string& folded, int stand) {
        try {
            DecodeAndFold(converter, bytes, decoded, folded);
        } catch (const std::exception&) {
            return kNone;
        }
        if (folded.size() != 1 || decoded.size() != 1) return kNone;
        const char16_t unit = folded[0];
        if (decoded[0] == stand || U16_IS_SURROGATE(unit) || unit == kNone) return kNone;
        return unit;
    }

    char16_t single_[256];
    bool singleRewritten_[256];
    bool leadRewritten_[256];
    std::vector<char16_t> pair_;
    bool digitsAndColonPlain_ = false;
};

bool IsDigitOrColon(char c) { return (c >= '0' && c <= '9') || c == ':'; }

// ':' before the digits, as the collation has it.
int DigitRank(char c) { return c == ':' ? 0 : c - '0' + 1; }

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
        FoldTable::Get();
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
    const FoldTable& table = FoldTable::Get();
    std::u16string& text = out.text;
    text.resize(line.size());
    std::size_t used = 0;
    bool rewrite = false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t size = line.size();
    for (std::size_t at = 0; at < size;) {
        char16_t unit = table.Single(bytes[at]);
        if (unit != FoldTable::kNone) {
            rewrite |= table.SingleRewritten(bytes[at]);
            text[used++] = unit;
            ++at;
            continue;
        }
        if (at + 1 < size) {
            unit = table.Pair(bytes[at], bytes[at + 1]);
            if (unit != FoldTable::kNone) {
                if (table.LeadMayBeRewritten(bytes[at])) rewrite |= IsRewrittenForOrder(unit);
                text[used++] = unit;
                at += 2;
                continue;
            }
        }
        PrepareThroughIcu(line, text);
        RewriteForOrder(text, out.marks);
        return;
    }
    text.resize(used);
    if (rewrite)
        RewriteForOrder(text, out.marks);
    else
        out.marks.clear();
}

void LineCollation::PrepareThroughIcu(std::string_view line, std::u16string& out) {
    DecodeAndFold(converter_, line, decoded_, out);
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
    const int32_t withZero =
        ucol_getSortKey(collator_, line.text.data(), static_cast<int32_t>(line.text.size()), room,
                        static_cast<int32_t>(std::min<std::size_t>(capacity, INT32_MAX)));
    if (withZero <= 0) throw std::runtime_error("sort key failed");
    const std::size_t collationBytes = static_cast<std::size_t>(withZero) - 1;
    const std::size_t bytes = line.marks.empty() ? collationBytes : collationBytes + 1 + line.marks.size();
    const std::size_t needed = std::max(bytes, static_cast<std::size_t>(withZero));
    if (needed > capacity) return needed;
    if (!line.marks.empty()) std::memcpy(room + collationBytes + 1, line.marks.data(), line.marks.size());
    return bytes;
}

int DigitPrefixOrder(std::string_view a, std::string_view b) {
    if (!FoldTable::Get().DigitsAndColonPlain()) return 0;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t at = 0; at < common; ++at) {
        const char x = a[at], y = b[at];
        if (!IsDigitOrColon(x) || !IsDigitOrColon(y)) return 0;
        if (x != y) return DigitRank(x) < DigitRank(y) ? -1 : 1;
    }
    return 0;
}

}  // namespace zv
