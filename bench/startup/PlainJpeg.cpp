#include "bench/startup/PlainJpeg.h"

#include <cstdio>
#include <stdexcept>

// clang-format off
#include <jpeglib.h>
// clang-format on

namespace zv::bench {

std::vector<unsigned char> DecodeJpegFilePlainly(const std::string& path) {
    std::vector<unsigned char> file;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        unsigned char chunk[1 << 16];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) file.insert(file.end(), chunk, chunk + got);
        std::fclose(in);
    }
    if (file.empty()) throw std::runtime_error("cannot read " + path);
    int width = 0, height = 0;
    return DecodeJpegPlainly(file, width, height);
}

std::vector<unsigned char> DecodeJpegPlainly(const std::vector<unsigned char>& file, int& width, int& height) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * info.output_components;
    std::vector<unsigned char> pixels(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

}  // namespace zv::bench
