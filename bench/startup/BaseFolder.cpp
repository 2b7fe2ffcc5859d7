/*
 * Puts each file's bytes together in memory and then writes them out in one go through WriteFile.
 * The grain's seed and the arguments for the plan lines are constants, so the same sizes and plan
 * count give the same input on the next run. MakeBaseFolder leaves the folder in place, and its
 * caller deletes it.
 */
#include "bench/startup/BaseFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include "bench/common/SamplePlans.h"
#include "platform/texts/DateTime.h"
#include "tests/support/JpegWriter.h"

namespace zv::bench {
namespace {

// A photograph stands in: smooth gradients with fine grain, so the file
// compresses as photos do (about a tenth of the raw pixels).
std::string WallpaperJpeg(std::int32_t width, std::int32_t height) {
    std::mt19937 random(7);
    int grain = 0;
    return test::EncodeJpeg(width, height, [&](int x, int y, int c) {
        // Drawn at channel 0 and reused for the other two, so the grain, -12 to 11, changes
        // brightness and not hue. This needs channel 0 to be asked for first at each pixel.
        if (c == 0) grain = static_cast<int>(random() % 24) - 12;
        const int value = c == 0   ? 40 + 160 * x / width
                          : c == 1 ? 60 + 120 * y / height
                                   : 200 - 120 * (x + y) / (width + height);
        return static_cast<std::uint8_t>(std::clamp(value + grain, 0, 255));
    });
}

// Low byte first, as BMP headers need: 54 in 4 bytes becomes 36 00 00 00 in hex.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 32 x 3 cells of 30 x 30 pixels, 24 bits: glyph rows with a light square
// in each cell, a mask row that is white around a black square.
std::string PanelBmp() {
    constexpr std::int32_t kCell = 30, width = 32 * kCell, height = 3 * kCell;
    // BMP rows are padded to a multiple of 4 bytes; 960 pixels give 2880, which already is one.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header, so the size is 54 + 2880 * 90 =
    // 259254.
    PutLe(out, 54 + stride * height, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, width, 4);
    PutLe(out, height, 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, stride * height, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (std::int32_t y = height - 1; y >= 0; --y) {  // bottom-up
        std::string row;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t cx = x % kCell, cy = y % kCell, band = y / kCell;
            // The square covers 8 to 21 in both directions, 14 of the cell's 30 pixels.
            const bool inside = cx >= 8 && cx < 22 && cy >= 8 && cy < 22;
            std::uint8_t v = 0;
            if (band == 2)
                v = inside ? 0 : 255;
            else if (inside)
                v = band == 0 ? 230 : 180;
            row.append(3, static_cast<char>(v));
        }
        row.resize(stride, '\0');
        out += row;
    }
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot create " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

}  // namespace

std::string MakeBaseFolder(const std::string& name, std::int32_t wallWidth, std::int32_t wallHeight, int plans) {
    // The process id keeps runs going on at the same time out of each other's folders.
    const auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    const std::string folder = path.string() + "/";
    WriteFile(folder + "Wall.jpg", WallpaperJpeg(wallWidth, wallHeight));
    WriteFile(folder + "Panel.bmp", PanelBmp());
    std::vector<std::string> lines = SamplePlanLines(plans, EncodeDate(2019, 1, 1), 3650, 1234);
    WriteFile(folder + "Plan.txt", JoinWithCrLf(lines));
    return folder;
}

}  // namespace zv::bench
