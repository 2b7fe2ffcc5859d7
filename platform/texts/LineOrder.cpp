#include "platform/texts/LineOrder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace zv {
namespace {

// A byte that code page 932 does not decode becomes a private-use character
// of its own (U+F700 + byte), outside the range the code page's user-defined
// characters decode to (U+E000 to U+E757). Distinct bad bytes thus stay
// distinct in the order instead of all becoming one ignorable substitute.
constexpr UChar kUndecodableBase = 0xF700;

void U_CALLCONV KeepUndecodableBytes(const void*, UConverterToUnicodeArgs* args, const char* codeUnits,
                                     int32_t length, UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
    *error = U_ZERO_ERROR;
    for (int32_t i = 0; i < length && U_SUCCESS(*error); ++i) {
        UChar stand = static_cast<UChar>(kUndecodableBase + static_cast<unsigned char>(codeUnits[i]));
        ucnv_cbToUWriteUChars(args, &stand, 1, 0, error);
    }
}

// The Japanese collation with letter case folded away beforehand, so that
// kana type (hiragana, katakana), small kana and voicing marks still order
// lines, as they do for the old platform's case-insensitive comparison.
// (The Japanese collation does find full-width and half-width forms equal;
// telling them apart too would need the identical level, which makes sorting
// a quarter slower for lines that differ in nothing else.) Punctuation is not
// ignorable, so ':' sorts before the digits and "38766:10:" before "38766:2:".
// ICU collators and converters keep state, so each thread has its own.
class LineCollation {
public:
    LineCollation() {
        UErrorCode error = U_ZERO_ERROR;
        collator_ = ucol_open("ja", &error);
        if (U_SUCCESS(error)) ucol_setStrength(collator_, UCOL_QUATERNARY);
        if (U_SUCCESS(error)) converter_ = ucnv_open("windows-932", &error);
        if (U_SUCCESS(error))
            ucnv_setToUCallBack(converter_, KeepUndecodableBytes, nullptr, nullptr, nullptr, &error);
        if (U_FAILURE(error)) {
            Close();
            throw std::runtime_error(std::string("ICU set-up for the line order failed: ") + u_errorName(error));
        }
    }
    ~LineCollation() { Close(); }
    LineCollation(const LineCollation&) = delete;
    LineCollation& operator=(const LineCollation&) = delete;

    const UCollator* Collator() const { return collator_; }

    // The line as case-folded UTF-16, in one of two reusable buffers
    // (slot 0 or 1) so that two lines can be held at once.
    std::u16string_view Prepare(std::string_view line, int slot) {
        std::u16string& decoded = decoded_;
        Decode(line, decoded);
        std::u16string& folded = folded_[slot];
        Fold(decoded, folded);
        return folded;
    }

private:
    void Close() {
        if (converter_) ucnv_close(converter_);
        if (collator_) ucol_close(collator_);
        converter_ = nullptr;
        collator_ = nullptr;
    }

    // Each byte gives at most one UTF-16 unit in this code page, so the
    // first guess is enough; the retry only guards against a surprise.
    void Decode(std::string_view line, std::u16string& out) {
        if (line.size() > INT32_MAX / 2) throw std::length_error("line too long to order");
        const auto length = static_cast<int32_t>(line.size());
        int32_t capacity = length + 1;
        for (;;) {
            if (out.size() < static_cast<std::size_t>(capacity)) out.resize(static_cast<std::size_t>(capacity));
            UErrorCode error = U_ZERO_ERROR;
            ucnv_resetToUnicode(converter_);
            int32_t n = ucnv_toUChars(converter_, out.data(), capacity, line.data(), length, &error);
            if (error == U_BUFFER_OVERFLOW_ERROR) {
                capacity = n + 1;
                continue;
            }
            if (U_FAILURE(error)) throw std::runtime_error("code page 932 decoding failed");
            used_ = n;
            return;
        }
    }

    void Fold(const std::u16string& decoded, std::u16string& out) {
        int32_t capacity = used_ + 1;
        for (;;) {
            if (out.size() < static_cast<std::size_t>(capacity)) out.resize(static_cast<std::size_t>(capacity));
            UErrorCode error = U_ZERO_ERROR;
            int32_t n = u_strFoldCase(out.data(), capacity, decoded.data(), used_, U_FOLD_CASE_DEFAULT, &error);
            if (error == U_BUFFER_OVERFLOW_ERROR) {
                capacity = n + 1;
                continue;
            }
            if (U_FAILURE(error)) throw std::runtime_error("case folding failed");
            out.resize(static_cast<std::size_t>(n));
            return;
        }
    }

    UCollator* collator_ = nullptr;
    UConverter* converter_ = nullptr;
    std::u16string decoded_;
    std::u16string folded_[2];
    int32_t used_ = 0;
};

LineCollation& ThreadCollation() {
    thread_local LineCollation collation;
    return collation;
}

// A growing byte store for all sort keys of one sort, so that a key costs no
// allocation of its own and no zero-filling.
class KeyStore {
public:
    explicit KeyStore(std::size_t expected) : data_(new std::uint8_t[expected]), capacity_(expected) {}
    std::size_t Size() const { return size_; }
    const std::uint8_t* Data() const { return data_.get(); }
    // Room for at least `bytes` more; valid until the next call.
    std::uint8_t* Room(std::size_t bytes) {
        if (capacity_ - size_ < bytes) {
            std::size_t capacity = std::max(capacity_ * 2, size_ + bytes);
            std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[capacity]);
            std::memcpy(grown.get(), data_.get(), size_);
            data_ = std::move(grown);
            capacity_ = capacity;
        }
        return data_.get() + size_;
    }
    void Commit(std::size_t bytes) { size_ += bytes; }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

// One line's place in the sort: its key's first 16 bytes read big-endian
// (for plan lines: day, lead days and the start of the text, so most
// comparisons end there without touching the key store), where the whole
// key lies, and which line it belongs to.
struct KeyedLine {
    std::uint64_t head[2];
    std::size_t offset;
    std::uint32_t length;
    std::uint32_t index;
};

constexpr std::uint32_t kHeadBytes = 16;

void ReadHead(const std::uint8_t* key, std::uint32_t length, std::uint64_t (&head)[2]) {
    for (std::uint32_t part = 0; part < 2; ++part) {
        std::uint64_t value = 0;
        for (std::uint32_t i = part * 8; i < part * 8 + 8; ++i) value = (value << 8) | (i < length ? key[i] : 0u);
        head[part] = value;
    }
}

// Appends the line's sort key (without its terminating 0) to the store.
std::uint32_t AppendSortKey(LineCollation& collation, std::string_view line, KeyStore& store) {
    std::u16string_view text = collation.Prepare(line, 0);
    const auto textLength = static_cast<int32_t>(text.size());
    auto room = static_cast<int32_t>(text.size() * 4 + 16);
    for (;;) {
        int32_t needed = ucol_getSortKey(collation.Collator(), text.data(), textLength,
                                         store.Room(static_cast<std::size_t>(room)), room);
        if (needed <= 0) throw std::runtime_error("sort key failed");
        if (needed <= room) {
            store.Commit(static_cast<std::size_t>(needed) - 1);
            return static_cast<std::uint32_t>(needed - 1);
        }
        room = needed;
    }
}

}  // namespace

int CompareLines(std::string_view a, std::string_view b) {
    LineCollation& collation = ThreadCollation();
    std::u16string_view left = collation.Prepare(a, 0);
    std::u16string_view right = collation.Prepare(b, 1);
    return ucol_strcoll(collation.Collator(), left.data(), static_cast<int32_t>(left.size()), right.data(),
                        static_cast<int32_t>(right.size()));
}

void SortLines(std::vector<std::string>& lines) {
    if (lines.size() < 2) return;
    if (lines.size() > UINT32_MAX) throw std::length_error("too many lines to order");
    LineCollation& collation = ThreadCollation();

    KeyStore keys(lines.size() * 48);
    std::vector<KeyedLine> order(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        KeyedLine& entry = order[i];
        entry.offset = keys.Size();
        entry.length = AppendSortKey(collation, lines[i], keys);
        entry.index = static_cast<std::uint32_t>(i);
    }
    const std::uint8_t* store = keys.Data();
    for (KeyedLine& entry : order) ReadHead(store + entry.offset, entry.length, entry.head);

    // Lines the collation finds equal (differing in case only, say) follow
    // in byte order, so the result never depends on the input order.
    std::sort(order.begin(), order.end(), [store, &lines](const KeyedLine& x, const KeyedLine& y) {
        if (x.head[0] != y.head[0]) return x.head[0] < y.head[0];
        if (x.head[1] != y.head[1]) return x.head[1] < y.head[1];
        if (x.length > kHeadBytes && y.length > kHeadBytes) {
            int c = std::memcmp(store + x.offset + kHeadBytes, store + y.offset + kHeadBytes,
                                std::min(x.length, y.length) - kHeadBytes);
            if (c != 0) return c < 0;
        }
        if (x.length != y.length) return x.length < y.length;
        return lines[x.index] < lines[y.index];
    });

    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (const KeyedLine& entry : order) sorted.push_back(std::move(lines[entry.index]));
    lines.swap(sorted);
}

}  // namespace zv
