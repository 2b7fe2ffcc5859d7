#include "platform/texts/LineOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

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
// equal.
int Order(LineCollation& collation, PreparedLine& a, PreparedLine& b) {
    if (a.Bytes() == b.Bytes()) return 0;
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

// Where one line's sort key lies in the shared store, and which line it is.
struct KeyedLine {
    std::size_t offset;
    std::size_t length;
    std::size_t index;
};

// Appends the line's sort key to the store and returns its length.
std::size_t AppendSortKey(LineCollation& collation, std::string_view line, OrderText& text,
                          std::vector<std::uint8_t>& store) {
    collation.Prepare(line, text);
    const std::size_t at = store.size();
    std::size_t room = text.text.size() * 4 + text.marks.size() + 16;
    for (;;) {
        store.resize(at + room);
        const std::size_t needed = collation.SortKey(text, store.data() + at, room);
        if (needed <= room) {
            store.resize(at + needed);
            return needed;
        }
        room = needed;
    }
}

// Sorts lines[begin, end) by precomputed sort keys, all in one store. Nothing
// moves until every key is made and the room for the result is taken, so a
// failure leaves the lines as they were.
void SortByKeys(LineCollation& collation, std::vector<std::string>& lines, std::size_t begin, std::size_t end) {
    const std::size_t count = end - begin;
    if (count < 2) return;
    std::vector<std::uint8_t> store;
    std::vector<KeyedLine> order(count);
    OrderText text;
    for (std::size_t i = 0; i < count; ++i) {
        order[i].offset = store.size();
        order[i].length = AppendSortKey(collation, lines[begin + i], text, store);
        order[i].index = begin + i;
    }
    // Lines the order finds equal (differing in case only, say) follow in
    // byte order, so the result never depends on the input order.
    std::sort(order.begin(), order.end(), [&](const KeyedLine& x, const KeyedLine& y) {
        if (const int c = std::memcmp(store.data() + x.offset, store.data() + y.offset, std::min(x.length, y.length)))
            return c < 0;
        if (x.length != y.length) return x.length < y.length;
        return lines[x.index] < lines[y.index];
    });
    std::vector<std::string> sorted;
    sorted.reserve(count);
    for (const KeyedLine& entry : order) sorted.push_back(std::move(lines[entry.index]));
    std::move(sorted.begin(), sorted.end(), lines.begin() + static_cast<std::ptrdiff_t>(begin));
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

void PrepareLineOrder() {
    // This thread's collation clones the shared one and opens a converter,
    // which loads the tables every later converter shares.
    LineCollation collation;
    OrderText line;
    collation.Prepare("0:0:", line);
}

// Lists are mostly in order already: the state sorts the entry dialog's
// list, a sorted list with the day's lines appended, and the save then sorts
// that list again after its merge with the file. So the lines are first
// checked in order, and only what is out of order is sorted by keys. At
// 10,000 plans this takes the dialog's close from about 13 ms to under 5 ms
// (bench_commit, sorted file).
void SortLines(std::vector<std::string>& lines) {
    if (lines.size() < 2) return;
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
