#include "platform/images/PixelStore.h"

#include <cstring>
#include <new>
#include <utility>

namespace zv {

PixelStore::PixelStore(std::size_t count) {
    if (count == 0) return;
    if (count > SIZE_MAX / sizeof(std::uint32_t)) throw std::bad_alloc();
    // Not value-initialised: every caller writes each pixel first.
    data_ = std::shared_ptr<std::uint32_t[]>(new std::uint32_t[count]);
    count_ = count;
}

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
        PixelStore gone;
        Swap(gone);
        Swap(other);
    }
    return *this;
}

void PixelStore::Swap(PixelStore& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(count_, other.count_);
}

}  // namespace zv
