#include "platform/images/PixelStore.h"

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <utility>

namespace zv {
namespace {

constexpr std::size_t kHugePage = PixelStore::kMappedBytes;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// A mapping of `bytes` (a multiple of kHugePage) that starts on a huge-page
// boundary, so that every part of it can be a huge page: one page more is
// mapped, and what lies before and after the aligned part is given back.
void* MapAligned(std::size_t bytes) {
    void* mapped = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start, kHugePage);
    const std::size_t head = aligned - start;
    if (head != 0) ::munmap(mapped, head);
    if (kHugePage - head != 0) ::munmap(reinterpret_cast<void*>(aligned + bytes), kHugePage - head);
    // Only advice: where huge pages are off, the mapping keeps small ones.
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

PixelStore::PixelStore(std::size_t count) {
    if (count == 0) return;
    if (count > (SIZE_MAX - 2 * kHugePage) / sizeof(std::uint32_t)) throw std::bad_alloc();
    const std::size_t bytes = count * sizeof(std::uint32_t);
    if (bytes >= kMappedBytes) {
        const std::size_t mapped = RoundUp(bytes, kHugePage);
        data_ = static_cast<std::uint32_t*>(MapAligned(mapped));
        if (!data_) throw std::bad_alloc();
        mappedBytes_ = mapped;
    } else {
        data_ = static_cast<std::uint32_t*>(::operator new(bytes));
    }
    count_ = count;
}

PixelStore::~PixelStore() { Release(); }

PixelStore::PixelStore(const PixelStore& other) : PixelStore(other.Size()) {
    if (other.Size() != 0) std::memcpy(Data(), other.Data(), other.Size() * sizeof(std::uint32_t));
}

PixelStore& PixelStore::operator=(const PixelStore& other) {
    if (this != &other) {
        PixelStore copy(other);
        Swap(copy);
    }
    return *this;
}

PixelStore& PixelStore::operator=(PixelStore&& other) noexcept {
    if (this != &other) {
        Release();
        Swap(other);
    }
    return *this;
}

void PixelStore::Swap(PixelStore& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(count_, other.count_);
    std::swap(mappedBytes_, other.mappedBytes_);
}

void PixelStore::Release() noexcept {
    if (data_ != nullptr) {
        if (mappedBytes_ != 0)
            ::munmap(data_, mappedBytes_);
        else
            ::operator delete(data_);
    }
    data_ = nullptr;
    count_ = 0;
    mappedBytes_ = 0;
}

}  // namespace zv
