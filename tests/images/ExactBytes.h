#pragma once
// A copy of some bytes in a heap block of exactly their size, so that the
// address sanitizer sees any read past the end (a std::string may have
// spare capacity behind its last byte).

#include <cstring>
#include <memory>
#include <string_view>

namespace zv::test {

class ExactBytes {
public:
    explicit ExactBytes(std::string_view bytes) : size_(bytes.size()), data_(new char[bytes.size()]) {
        if (size_ != 0) std::memcpy(data_.get(), bytes.data(), size_);
    }
    std::string_view View() const { return {data_.get(), size_}; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> data_;
};

}  // namespace zv::test
