#pragma once
// The pixel memory of a raster. A fresh picture's memory is mostly page
// faults: the system hands out memory a small page at a time on first touch,
// and a full-screen picture is thousands of pages. Large stores are therefore
// mapped straight from the system in whole huge pages and asked to be backed
// by them where the system offers that (Linux transparent huge pages in
// "madvise" or "always" mode), which makes a wallpaper cost a few faults
// instead of thousands. Elsewhere they are ordinary pages, as before.

#include <cstddef>
#include <cstdint>

namespace zv {

class PixelStore {
public:
    PixelStore() = default;
    // count pixels, not initialised. Throws std::bad_alloc.
    explicit PixelStore(std::size_t count);
    ~PixelStore();
    PixelStore(const PixelStore& other);
    PixelStore& operator=(const PixelStore& other);
    PixelStore(PixelStore&& other) noexcept;
    PixelStore& operator=(PixelStore&& other) noexcept;

    std::uint32_t* Data() { return data_; }
    const std::uint32_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    void Swap(PixelStore& other) noexcept;

    // Stores of at least this many bytes are mapped in huge pages.
    static constexpr std::size_t kMappedBytes = std::size_t{2} << 20;

private:
    void Release() noexcept;

    std::uint32_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mappedBytes_ = 0;  // 0: the memory came from operator new
};

}  // namespace zv
