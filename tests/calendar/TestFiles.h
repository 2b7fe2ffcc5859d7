#pragma once
// Real files for the calendar tests: a temporary base directory that is also
// the current directory while it lives, and the pictures put into it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/images/Raster.h"

namespace zv::test {

// A fresh folder, made the current directory; the old one comes back and the
// folder goes away on destruction.
class BaseFolder {
public:
    BaseFolder();
    ~BaseFolder();
    BaseFolder(const BaseFolder&) = delete;
    BaseFolder& operator=(const BaseFolder&) = delete;

    // The folder with a trailing "/", as the calendar's base directory reads.
    std::string Dir() const { return dir_.string() + "/"; }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// 24 bits per pixel, bottom-up rows, 40-byte header.
void WriteBmp(const std::string& path, const Raster& picture);
// Baseline JPEG of one colour, high quality.
void WriteJpeg(const std::string& path, std::int32_t width, std::int32_t height, std::uint32_t rgb);
// Each line followed by CR LF.
void WriteLines(const std::string& path, const std::vector<std::string>& lines);
std::vector<std::string> ReadLines(const std::string& path);

// A raster filled with a repeatable pseudo-random pattern from seed.
Raster NoiseRaster(std::int32_t width, std::int32_t height, std::uint32_t seed);
Raster SolidRaster(std::int32_t width, std::int32_t height, std::uint32_t rgb);
bool SamePixels(const Raster& a, const Raster& b);

}  // namespace zv::test
