#include "platform/texts/LineOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "platform/texts/LargeBlock.h"
#include "platform/texts/LineCollation.h"

namespace zv {
namespace {

// A line and its prepared text, made the first time a comparison needs it.
class PreparedLine {
public:
    void Set(std::string_view line) {
        bytes_ = line;
        ready_ = false;
    }
    std::string_view Bytes() const { return bytes_; }
    const OrderText& Text(LineCollation& collation) {
        if (!ready_) {
            collation.Prepare(bytes_, text_);
            ready_ = true;
        }
        return text_;
    }
    void Swap(PreparedLine& other) noexcept {
        std::swap(bytes_, other.bytes_);
        text_.text.swap(other.text_.text);
        text_.marks.swap(other.text_.marks);
        std::swap(ready_, other.ready_);
    }

private:
    std::string_view bytes_;
    OrderText text_;
    bool ready_ = false;
};

// The line order itself: the collation, then the bytes for lines it finds
// equal. Most plan lines differ in their day or lead days, where the bytes
// tell the order without the collation.
int Order(LineCollation& collation, PreparedLine& a, PreparedLine& b) {
    if (a.Bytes() == b.Bytes()) return 0;
    if (const int quick = DigitPrefixOrder(a.Bytes(), b.Bytes())) return quick;
    if (const int byCollation = collation.Compare(a.Text(collation), b.Text(collation))) return byCollation;
    return a.Bytes().compare(b.Bytes());
}

// How many lines from `begin` on are already in order.
std::size_t OrderedRun(LineCollation& collation, const std::vector<std::string>& lines, std::size_t begin,
                       std::size_t end) {
    if (end - begin < 2) return end - begin;
    PreparedLine previous, current;
    previous.Set(lines[begin]);
    for (std::size_t at = begin + 1; at < end; ++at) {
        current.Set(lines[at]);
        if (Order(collation, previous, current) > 0) return at - begin;
        previous.Swap(current);
    }
    return end - begin;
}

// A growing byte store for all sort keys of one sort, so that a key costs no
// allocation of its own and no zero-filling.
class KeyStore {
public:
    explicit KeyStore(std::size_t expected) : block_(expected) {}
    std::size_t Size() const { return size_; }
    const std::uint8_t* Data() const { return static_cast<const std::uint8_t*>(block_.Data()); }
    // Room for at least `bytes` more; valid until the next call.
    std::uint8_t* Room(std::size_t bytes) {
        if (block_.Bytes() - size_ < bytes) {
            LargeBlock grown(std::max(block_.Bytes() * 2, size_ + bytes));
            std::memcpy(grown.Data(), block_.Data(), size_);
            block_.Swap(grown);
        }
        return static_cast<std::uint8_t*>(block_.Data()) + size_;
    }
    void Commit(std::size_t bytes) { size_ += bytes; }

private:
    LargeBlock block_;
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
constexpr std::size_t kExpectedKeyBytes = 48;

void ReadHead(const std::uint8_t* key, std::uint32_t length, std::uint64_t (&head)[2]) {
    std::uint8_t bytes[kHeadBytes] = {};
    std::memcpy(bytes, key, std::min(length, kHeadBytes));
    for (std::uint32_t part = 0; part < 2; ++part) {
        std::uint64_t value = 0;
        for (std::uint32_t i = 0; i < 8; ++i) value = value << 8 | bytes[part * 8 + i];
        head[part] = value;
    }
}

// Appends the line's sort key to the store.
std::uint32_t AppendSortKey(LineCollation& collation, std::string_view line, OrderText& text, KeyStore& store) {
    collation.Prepare(line, text);
    std::size_t room = text.text.size() * 4 + text.marks.size() + 16;
    for (;;) {
        const std::size_t needed = collation.SortKey(text, store.Room(room), room);
        if (needed <= room) {
            if (needed > UINT32_MAX) throw std::length_error("line too long to order");
            store.Commit(needed);
            return static_cast<std::uint32_t>(needed);
        }
        room = needed;
    }
}

// Puts lines[begin + k] := old lines[begin + order[k].index] for every k,
// following each cycle of the permutation once; moves only.
void Permute(std::vector<std::string>& lines, std::size_t begin, KeyedLine* order, std::size_t count) noexcept {
    for (std::size_t k = 0; k < count; ++k) {
        if (order[k].index == k) continue;
        std::string held = std::move(lines[begin + k]);
        std::size_t to = k;
        for (;;) {
            const std::size_t from = order[to].index;
            order[to].index = static_cast<std::uint32_t>(to);
            if (from == k) {
                lines[begin + to] = std::move(held);
                break;
            }
            lines[begin + to] = std::move(lines[begin + from]);
            to = from;
        }
    }
}

// Sorts lines[begin, end) by precomputed sort keys. Nothing moves until every
// key is made, so a failure leaves the lines as they were.
void SortByKeys(LineCollation& collation, std::vector<std::string>& lines, std::size_t begin, std::size_t end) {
    const std::size_t count = end - begin;
    if (count < 2) return;
    KeyStore keys(count * kExpectedKeyBytes);
    LargeBlock orderBlock(count * sizeof(KeyedLine));
    auto* order = static_cast<KeyedLine*>(orderBlock.Data());
    OrderText text;
    for (std::size_t i = 0; i < count; ++i) {
        KeyedLine& entry = order[i];
        entry.offset = keys.Size();
        entry.length = AppendSortKey(collation, lines[begin + i], text, keys);
        entry.index = static_cast<std::uint32_t>(i);
    }
    const std::uint8_t* store = keys.Data();
    for (std::size_t i = 0; i < count; ++i) ReadHead(store + order[i].offset, order[i].length, order[i].head);

    // Lines the order finds equal (differing in case only, say) follow in
    // byte order, so the result never depends on the input order.
    std::sort(order, order + count, [&](const KeyedLine& x, const KeyedLine& y) {
        if (x.head[0] != y.head[0]) return x.head[0] < y.head[0];
        if (x.head[1] != y.head[1]) return x.head[1] < y.head[1];
        if (x.length > kHeadBytes && y.length > kHeadBytes) {
            int c = std::memcmp(store + x.offset + kHeadBytes, store + y.offset + kHeadBytes,
                                std::min(x.length, y.length) - kHeadBytes);
            if (c != 0) return c < 0;
        }
        if (x.length != y.length) return x.length < y.length;
        return lines[begin + x.index] < lines[begin + y.index];
    });
    Permute(lines, begin, order, count);
}

// lines[0, run) and lines[run, end) are each in order; merges them. Each line
// of the second part finds its place by binary search, so a few lines added
// to a long list cost a few comparisons each.
void MergeShortTail(LineCollation& collation, std::vector<std::string>& lines, std::size_t run) {
    const std::size_t count = lines.size();
    std::vector<std::size_t> places(count - run);
    PreparedLine added, probe;
    std::size_t low = 0;
    for (std::size_t j = run; j < count; ++j) {
        added.Set(lines[j]);
        // The first line of the first part that comes after the added one.
        std::size_t high = run;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            probe.Set(lines[middle]);
            if (Order(collation, probe, added) <= 0)
                low = middle + 1;
            else
                high = middle;
        }
        places[j - run] = low;
    }
    std::vector<std::string> tail(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(run)),
                                  std::make_move_iterator(lines.end()));
    std::size_t write = count, from = run;
    for (std::size_t j = tail.size(); j-- > 0;) {
        while (from > places[j]) lines[--write] = std::move(lines[--from]);
        lines[--write] = std::move(tail[j]);
    }
}

}  // namespace

int CompareLines(std::string_view a, std::string_view b) {
    LineCollation& collation = LineCollation::ForThisThread();
    thread_local OrderText left, right;
    collation.Prepare(a, left);
    collation.Prepare(b, right);
    return collation.Compare(left, right);
}

// Lists are mostly in order already: the main window sorts the list the
// entry dialog has just sorted, and the dialog sorts a sorted list with the
// day's lines appended. So the lines are first checked in order, and only
// what is out of order is sorted by keys.
void SortLines(std::vector<std::string>& lines) {
    if (lines.size() < 2) return;
    if (lines.size() > UINT32_MAX) throw std::length_error("too many lines to order");
    LineCollation& collation = LineCollation::ForThisThread();
    const std::size_t run = OrderedRun(collation, lines, 0, lines.size());
    if (run == lines.size()) return;
    const std::size_t tail = lines.size() - run;
    if (tail <= lines.size() / 8) {
        SortByKeys(collation, lines, run, lines.size());
        MergeShortTail(collation, lines, run);
    } else {
        SortByKeys(collation, lines, 0, lines.size());
    }
}

}  // namespace zv
