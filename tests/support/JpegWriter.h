#pragma once
// JPEG files for fixtures of the tests and benchmarks, written with libjpeg.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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
    // The library's own progression: 10 scans in colour, 6 in grey.
    bool progressive = false;
};

// The file's bytes.
std::string EncodeJpeg(int width, int height, const JpegSample& sample, const JpegOptions& options = {});

// A picture of one colour (each component at value), every row written from
// one buffer: quick even for hundreds of millions of pixels.
std::string EncodeFlatJpeg(int width, int height, std::uint8_t value, const JpegOptions& options = {});

// The number of scans (start-of-scan markers) in a file.
int CountScans(std::string_view file);

// A progressive file made to hold `scans` scans, as a file built to flood a
// decoder repeats its scan script: the file's own scans, then its last scan
// (with the tables before it) over and over. scans must be at least the
// file's own count. The library only warns about the repeats and decodes
// on.
std::string WithScans(std::string_view progressive, int scans);

}  // namespace zv::test
