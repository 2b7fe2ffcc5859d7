#pragma once
// JPEG files for fixtures of the tests and benchmarks, written with libjpeg.

#include <cstdint>
#include <functional>
#include <string>

namespace zv::test {

// Gives sample c (0 .. components-1) of pixel (x, y). Called row by row,
// left to right, channel by channel, so a generator with state stays
// repeatable.
using JpegSample = std::function<std::uint8_t(int x, int y, int c)>;

struct JpegOptions {
    int components = 3;  // 3: RGB, 1: greyscale
    int quality = 90;
    // Every component at full resolution (no chroma subsampling), so a
    // decode at high quality stays within a few steps of every sample.
    bool fullChroma = false;
};

// The file's bytes.
std::string EncodeJpeg(int width, int height, const JpegSample& sample, const JpegOptions& options = {});

}  // namespace zv::test
