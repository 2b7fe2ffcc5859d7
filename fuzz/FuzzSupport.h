#pragma once
// Shared by the fuzz targets: the input as bytes, and a check whose failure
// is a finding (the fuzzer and the corpus replay both stop on the abort).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zv::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// An expectation about the code under test: not an assert, so that it holds
// in every build type, release replays included.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace zv::fuzz

#define ZV_FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : ::zv::fuzz::Fail(#condition, __FILE__, __LINE__))
