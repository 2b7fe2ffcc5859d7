/*
 * Encodes pictures in memory with libjpeg and takes finished files apart at their scans. Both
 * encoders go through one compression loop and differ only in how they fill its row buffer. The
 * scan functions share a splitter that walks the file marker by marker, so that scans can be
 * counted or the last one repeated without decoding anything.
 */
#include "tests/support/JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace zv::test {
namespace {

using RowFiller = std::function<void(int y, std::vector<JSAMPLE>& row)>;

// Calls fill once a row, from the top down, with the same buffer each time; what a call leaves in
// it is still there at the next.
std::string Compress(int width, int height, const JpegOptions& options, const RowFiller& fill) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = options.components;
    info.in_color_space = options.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set before. They also reset
    // quality, sampling and scan script, so those choices must come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.fullChroma)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (options.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(options.components));
    while (info.next_scanline < info.image_height) {
        fill(static_cast<int>(info.next_scanline), row);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The library allocated the buffer with malloc and the caller owns it, so the bytes are copied
    // before it is freed.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// The cast keeps bytes from 0x80 up positive where char is signed; otherwise no comparison with
// 0xFF would hold.
unsigned Byte(std::string_view file, std::size_t at) { return static_cast<unsigned char>(file[at]); }

// The file cut into its parts: everything up to and with the frame header,
// then each scan with the tables written just before it.
struct Parts {
    std::string head;
    std::vector<std::string> scans;
};

// After the start-of-image marker, every segment carries its length, and a
// scan's coded data runs on to the next marker that is neither a stuffed
// 0xFF 0x00 nor a restart marker.
Parts SplitAtScans(std::string_view file) {
    Parts parts;
    parts.head = file.substr(0, 2);
    bool framed = false;
    std::string pending;
    std::size_t at = 2;
    while (at + 4 <= file.size() && Byte(file, at) == 0xFF && Byte(file, at + 1) != 0xD9) {
        const unsigned marker = Byte(file, at + 1);
        // The length counts its own two bytes but not the marker's two: a stored 17 makes a
        // segment of 19 bytes.
        std::size_t end = at + 2 + (Byte(file, at + 2) << 8 | Byte(file, at + 3));
        if (marker == 0xDA) {
            while (end + 1 < file.size() &&
                   !(Byte(file, end) == 0xFF && Byte(file, end + 1) != 0 && (Byte(file, end + 1) & 0xF8) != 0xD0))
                ++end;
        }
        const std::string_view segment = file.substr(at, end - at);
        if (!framed) {
            parts.head += segment;
            // Tables met before the frame header go into the head; later ones wait in pending for
            // the scan they precede.
            framed = marker >= 0xC0 && marker <= 0xC2;
        } else {
            pending += segment;
            if (marker == 0xDA) {
                parts.scans.push_back(pending);
                pending.clear();
            }
        }
        at = end;
    }
    return parts;
}

}  // namespace

std::string EncodeJpeg(int width, int height, const JpegSample& sample, const JpegOptions& options) {
    return Compress(width, height, options, [&](int y, std::vector<JSAMPLE>& row) {
        std::size_t at = 0;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < options.components; ++c) row[at++] = sample(x, y, c);
    });
}

// One fill is enough, because the compression loop hands over the same row buffer each time.
std::string EncodeFlatJpeg(int width, int height, std::uint8_t value, const JpegOptions& options) {
    bool filled = false;
    return Compress(width, height, options, [&](int, std::vector<JSAMPLE>& row) {
        if (!filled) row.assign(row.size(), value);
        filled = true;
    });
}

int CountScans(std::string_view file) { return static_cast<int>(SplitAtScans(file).scans.size()); }

std::string WithScans(std::string_view progressive, int scans) {
    const Parts parts = SplitAtScans(progressive);
    // The check for no scans also guards back() below, which needs a last element.
    if (parts.scans.empty() || scans < static_cast<int>(parts.scans.size()))
        throw std::invalid_argument("WithScans: fewer scans than the file has");
    std::string out = parts.head;
    for (const std::string& scan : parts.scans) out += scan;
    // With 10 scans in the file and 12 asked for, the last one is added twice more.
    for (int i = static_cast<int>(parts.scans.size()); i < scans; ++i) out += parts.scans.back();
    // The splitter stops at the end-of-image marker and leaves it out, so it is put back here.
    return out + "\xFF\xD9";
}

}  // namespace zv::test
