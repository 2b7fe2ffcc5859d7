#pragma once
// Memory for big working data (a picture's pixels, the sort keys of a long
// list). Fresh memory costs a page fault per small page on first touch,
// which on some machines costs more than the work done in it. Blocks of
// 2 MiB and more are therefore mapped straight from the system in whole huge
// pages and asked to be backed by them where the system offers that (Linux
// transparent huge pages in "madvise" or "always" mode): a few faults instead
// of thousands. Smaller blocks come from operator new, and where huge pages
// are off a block simply keeps small ones.

#include <cstddef>

namespace zv {

class LargeBlock {
public:
    // Blocks of at least this many bytes are mapped in huge pages.
    static constexpr std::size_t kMappedBytes = std::size_t{2} << 20;

    LargeBlock() = default;
    // bytes of memory, not initialised. Throws std::bad_alloc.
    explicit LargeBlock(std::size_t bytes);
    ~LargeBlock();
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;
    LargeBlock(LargeBlock&& other) noexcept { Swap(other); }
    LargeBlock& operator=(LargeBlock&& other) noexcept;

    void* Data() const { return data_; }
    std::size_t Bytes() const { return bytes_; }
    void Swap(LargeBlock& other) noexcept;

private:
    void Release() noexcept;

    void* data_ = nullptr;
    std::size_t bytes_ = 0;
    std::size_t mappedBytes_ = 0;  // 0: the memory came from operator new
};

}  // namespace zv
