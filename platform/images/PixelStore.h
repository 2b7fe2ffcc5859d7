#pragma once
// The pixel memory of a raster, from the ordinary allocator: for the sizes
// pictures have (up to a few screens), huge pages cost more in the kernel's
// clearing of them than they save in page faults (bench_startup). A window
// may show the pixels where they lie: Keeper holds the memory alive for as
// long as it needs it, even when the raster has moved on to other memory.
// Copies copy the pixels.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zv {

class PixelStore {
public:
    PixelStore() = default;
    // count pixels, not initialised. Throws std::bad_alloc.
    explicit PixelStore(std::size_t count);
    PixelStore(const PixelStore& other);
    PixelStore& operator=(const PixelStore& other);
    PixelStore(PixelStore&& other) noexcept { Swap(other); }
    PixelStore& operator=(PixelStore&& other) noexcept;

    std::uint32_t* Data() { return data_.get(); }
    const std::uint32_t* Data() const { return data_.get(); }
    std::size_t Size() const { return count_; }
    void Swap(PixelStore& other) noexcept;
    // Shares the ownership of the memory (null without pixels).
    std::shared_ptr<const std::uint32_t[]> Keeper() const { return data_; }

private:
    std::shared_ptr<std::uint32_t[]> data_;
    std::size_t count_ = 0;
};

}  // namespace zv
