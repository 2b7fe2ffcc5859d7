#pragma once
// The baseline of every sort of plan lines: the straightforward way to sort
// code page 932 lines with ICU. Each line is decoded with ICU's converter, its
// sort key (Japanese collation, the strength the line order uses) goes into
// one shared store, and an index array is sorted by the keys.

#include <cstdint>
#include <string>
#include <vector>

struct UCollator;
struct UConverter;

namespace zv::bench {

class PlainIcuSort {
public:
    PlainIcuSort();
    ~PlainIcuSort();
    PlainIcuSort(const PlainIcuSort&) = delete;
    PlainIcuSort& operator=(const PlainIcuSort&) = delete;

    // The indices of lines in key order.
    std::vector<std::uint32_t> Order(const std::vector<std::string>& lines);
    // Sorts and writes the lines to path as a line file would hold them
    // (CR LF after each), with one write and an fsync.
    void SortAndWrite(const std::vector<std::string>& lines, const std::string& path);

private:
    UCollator* collator_ = nullptr;
    UConverter* converter_ = nullptr;
    std::vector<char16_t> text_;
    std::vector<std::uint8_t> keys_;
};

// Writes bytes to path (created or truncated) and flushes them to disk.
void WriteAndSync(const std::string& path, const std::string& bytes);

}  // namespace zv::bench
