#include "platform/images/PixelStore.h"

#include <cstring>
#include <new>

namespace zv {

PixelStore::PixelStore(std::size_t count) {
    if (count > SIZE_MAX / sizeof(std::uint32_t)) throw std::bad_alloc();
    block_ = LargeBlock(count * sizeof(std::uint32_t));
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

}  // namespace zv
