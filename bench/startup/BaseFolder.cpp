#include "bench/startup/BaseFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "bench/common/SamplePlans.h"
#include "platform/texts/DateTime.h"

namespace zv::bench {
namespace {

// A photograph stands in: smooth gradients with fine grain, so the file
// compresses as photos do (about a tenth of the raw pixels).
std::string WallpaperJpeg(std::int32_t width, std::int32_t height) {
    std::mt19937 random(7);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const auto y = static_cast<std::int32_t>(info.next_scanline);
        for (std::int32_t x = 0; x < width; ++x) {
            const int grain = static_cast<int>(random() % 24) - 12;
            const int r = 40 + 160 * x / width + grain;
            const int g = 60 + 120 * y / height + grain;
            const int b = 200 - 120 * (x + y) / (width + height) + grain;
            row[static_cast<std::size_t>(x) * 3] = static_cast<JSAMPLE>(std::clamp(r, 0, 255));
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(std::clamp(g, 0, 255));
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(std::clamp(b, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 32 x 3 cells of 30 x 30 pixels, 24 bits: glyph rows with a light square
// in each cell, a mask row that is white around a black square.
std::string PanelBmp() {
    constexpr std::int32_t kCell = 30, width = 32 * kCell, height = 3 * kCell;
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    std::string out = "BM";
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
            const bool inside = cx >= 8 && cx < 22 && cy >= 8 && cy < 22;
            std::uint8_t v = 0;
            if (band == 2) v = inside ? 0 : 255;
            else if (inside) v = band == 0 ? 230 : 180;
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
