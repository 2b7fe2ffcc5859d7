#pragma once
// The pixel memory of a raster. Fresh memory costs a page fault per small
// page on first touch, and a full-screen picture's pixels, touched several
// times over at start-up (decoded, composed, shown), then cost more in faults
// than in the work done in them. Stores of 2 MiB and more are therefore
// mapped straight from the system in whole huge pages and asked to be backed
// by them where the system offers that (Linux transparent huge pages in
// "madvise" or "always" mode): a few faults instead of thousands. Smaller
// stores come from operator new, and where huge pages are off a store simply
// keeps small ones. Copies copy the pixels.

#include <cstddef>
#include <cstdint>

namespace zv {

class PixelStore {
public:
    // Stores of at least this many bytes are mapped in huge pages.
    static constexpr std::size_t kMappedBytes = std::size_t{2} << 20;

    PixelStore() = default;
    // count pixels, not initialised. Throws std::bad_alloc.
    explicit PixelStore(std::size_t count);
    ~PixelStore();
    PixelStore(const PixelStore& other);
    PixelStore& operator=(const PixelStore& other);
    PixelStore(PixelStore&& other) noexcept { Swap(other); }
    PixelStore& operator=(PixelStore&& other) noexcept;

    std::uint32_t* Data() { return data_; }
    const std::uint32_t* Data() const { return data_; }
    std::size_t Size() const { return count_; }
    void Swap(PixelStore& other) noexcept;

private:
    void Release() noexcept;

    std::uint32_t* data_ = nullptr;
    std::size_t count_ = 0;
    std::size_t mappedBytes_ = 0;  // 0: the memory came from operator new
};

}  // namespace zv
