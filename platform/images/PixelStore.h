#pragma once
// The pixel memory of a raster: a LargeBlock (platform/texts/LargeBlock.h),
// so that a full-screen picture comes in huge pages where the system offers
// them, with copies that copy the pixels.

#include <cstddef>
#include <cstdint>

#include "platform/texts/LargeBlock.h"

namespace zv {

class PixelStore {
public:
    PixelStore() = default;
    // count pixels, not initialised. Throws std::bad_alloc.
    explicit PixelStore(std::size_t count);
    PixelStore(const PixelStore& other);
    PixelStore& operator=(const PixelStore& other);
    PixelStore(PixelStore&& other) noexcept = default;
    PixelStore& operator=(PixelStore&& other) noexcept = default;

    std::uint32_t* Data() { return static_cast<std::uint32_t*>(block_.Data()); }
    const std::uint32_t* Data() const { return static_cast<const std::uint32_t*>(block_.Data()); }
    std::size_t Size() const { return block_.Bytes() / sizeof(std::uint32_t); }
    void Swap(PixelStore& other) noexcept { block_.Swap(other.block_); }

    // Stores of at least this many bytes are mapped in huge pages.
    static constexpr std::size_t kMappedBytes = LargeBlock::kMappedBytes;

private:
    LargeBlock block_;
};

}  // namespace zv
