#pragma once
// The machinery behind the line order (LineOrder.h): code page 932 lines
// turned into case-folded, rewritten UTF-16 and its marks (LineOrderText.h),
// compared by the tailored collation (LineOrderTailoring.h) and then by the
// marks, or turned into sort keys that hold both. The product uses it only
// through the line order; tests use it to state the collation on its own.

#include <cstdint>
#include <string>
#include <string_view>

struct UCollator;
struct UConverter;

namespace zv {

// A line as the order reads it.
struct OrderText {
    std::u16string text;  // what the collation compares
    std::string marks;    // what it passed over, for ties (LineOrderText.h)
};

class LineCollation {
public:
    // ICU collators and converters keep state, so each thread has its own.
    static LineCollation& ForThisThread();

    LineCollation();
    ~LineCollation();
    LineCollation(const LineCollation&) = delete;
    LineCollation& operator=(const LineCollation&) = delete;

    // The line as the order reads it, into out (its storage is reused).
    void Prepare(std::string_view line, OrderText& out);
    // Negative, 0 or positive, as the order has two prepared lines.
    int Compare(const OrderText& a, const OrderText& b) const;
    // Writes the sort key of a prepared line into room, of capacity bytes,
    // and returns the bytes it takes; when that exceeds capacity, nothing
    // usable was written. Keys compared bytewise (a shorter key that is the
    // start of a longer one first) order lines as Compare does. A key holds
    // no closing 0 of its own.
    std::size_t SortKey(const OrderText& line, std::uint8_t* room, std::size_t capacity) const;

private:
    void Close();

    UCollator* collator_ = nullptr;
    UConverter* converter_ = nullptr;
    std::u16string decoded_;
};

}  // namespace zv
