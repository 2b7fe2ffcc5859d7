#pragma once
// The machinery behind the line order (LineOrder.h): code page 932 lines
// turned into case-folded UTF-16 and compared by the Japanese collation, or
// turned into its sort keys. Not for use outside the line order.

#include <cstdint>
#include <string>
#include <string_view>

struct UCollator;
struct UConverter;

namespace zv {

class LineCollation {
public:
    // ICU collators and converters keep state, so each thread has its own.
    static LineCollation& ForThisThread();

    LineCollation();
    ~LineCollation();
    LineCollation(const LineCollation&) = delete;
    LineCollation& operator=(const LineCollation&) = delete;

    // The line as case-folded UTF-16, into out (its storage is reused).
    void Prepare(std::string_view line, std::u16string& out);
    // Negative, 0 or positive, as the collation orders two prepared lines.
    int Compare(std::u16string_view a, std::u16string_view b) const;
    // The sort key of a prepared line into room of capacity bytes; returns
    // the bytes it needs with its closing 0. When that exceeds capacity,
    // nothing usable was written.
    std::size_t SortKey(std::u16string_view text, std::uint8_t* room, std::size_t capacity) const;

private:
    void PrepareThroughIcu(std::string_view line, std::u16string& out);
    void Close();

    UCollator* collator_ = nullptr;
    UConverter* converter_ = nullptr;
    std::u16string decoded_;
};

// The order of two lines when it shows at their first differing byte: both
// lines are digits and colons up to and including it (as plan lines are up
// to their text), and there the collation's order is ':' before '0' to '9'.
// Gives -1 or 1 when decided, 0 when only the collation can tell.
int DigitPrefixOrder(std::string_view a, std::string_view b);

}  // namespace zv
