#include "platform/images/JpegDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <new>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "platform/images/PixelBudget.h"
#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"

namespace zv {
namespace {

// The pixel count a file may ask for beyond 16 million pixels: no more than
// 1024 per byte of data. A real file spends far more than that (a uniform
// 8 x 8 block costs several bits), so only a lying frame header is refused
// here; a real picture may still be over the pixel budget.
constexpr std::uint64_t kFreePixels = std::uint64_t{1} << 24;
constexpr std::uint64_t kPixelsPerByte = 1024;

// Scans a file may hold. The library's own progression writes 10 scans for a
// colour picture (6 for grey, 18 for CMYK), and the elaborate scan searches
// of other encoders stay within a few dozen. Each scan costs a pass over all
// of the picture's coefficients, so a file of thousands of tiny scans keeps
// the decoder busy for minutes; past this many it is refused as soon as the
// next scan begins.
constexpr int kMaxScans = 100;

// Decompress's answer when the frame is over the pixel budget (library
// message codes are never negative).
constexpr int kOverBudget = -1;

// The library reports a fatal error by calling error_exit, which must not
// return. It jumps back to the decoder's frame, which holds no C++ objects
// that need unwinding, so the jump skips nothing but the library's own frames.
struct ErrorTrap {
    jpeg_error_mgr manager;  // first member: the library's err pointer points here
    std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }

// Warnings (corrupt data, a file cut short) only count; the library goes on
// and the picture comes out as far as it decodes.
void Silence(j_common_ptr) {}

// The library calls this as it reads a multi-scan file, every scan of which
// it reads before the first row comes out. A scan past kMaxScans ends the
// decoding with the library's own error for a scan where the picture should
// have ended ("Didn't expect more than one scan", its answer to a second
// scan in a one-scan file). Its error for invalid progression parameters
// would blame parameters that may be sound, and its corrupt-data codes are
// warnings after which it reads on through every scan.
void RefuseScanFloods(j_common_ptr common) {
    if (common->is_decompressor && reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > kMaxScans)
        ERREXIT(common, JERR_EOI_EXPECTED);
}

constexpr J_COLOR_SPACE kDirectColourSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

void ChooseOutput(jpeg_decompress_struct& info) {
    info.scale_num = 1;
    info.scale_denom = 1;
    info.do_block_smoothing = TRUE;
    info.dct_method = JDCT_ISLOW;
    switch (info.jpeg_color_space) {
        case JCS_GRAYSCALE:
            info.out_color_space = JCS_GRAYSCALE;
            info.quantize_colors = TRUE;
            info.desired_number_of_colors = 236;
            break;
        case JCS_CMYK:
        case JCS_YCCK: info.out_color_space = JCS_CMYK; break;
        default: info.out_color_space = kDirectColourSpace; break;
    }
}

// Colour pixels are decoded straight into the raster's rows: the library's
// extended colour spaces write 0xFFRRGGBB words (alpha set) in the byte
// order of this machine, so no row buffer and no second pass are needed.
bool DecodesDirectly(const jpeg_decompress_struct& info) {
    return !info.quantize_colors && info.out_color_space == kDirectColourSpace;
}

bool DataCanFillTheFrame(const jpeg_decompress_struct& info, std::size_t fileSize) {
    const std::uint64_t pixels = std::uint64_t{info.output_width} * info.output_height;
    return pixels <= std::max<std::uint64_t>(kFreePixels, fileSize * kPixelsPerByte);
}

// The raster is the only allocation of ours while the library holds state;
// a failure comes back as the library's own out-of-memory code.
bool Allocate(const jpeg_decompress_struct& info, Raster& out) noexcept {
    try {
        out.SetSize(static_cast<std::int32_t>(info.output_width), static_cast<std::int32_t>(info.output_height));
        return true;
    } catch (...) {
        return false;
    }
}

// Adobe writes CMYK inverted, so a channel times black gives the colour.
std::uint32_t FromCmyk(unsigned c, unsigned m, unsigned y, unsigned k) {
    auto mix = [k](unsigned v) { return (2 * v * k + 255) / 510; };
    return 0xFF000000u | mix(c) << 16 | mix(m) << 8 | mix(y);
}

void ConvertRow(const jpeg_decompress_struct& info, const std::array<std::uint32_t, 256>& greys, const JSAMPLE* src,
                std::uint32_t* dst) {
    const JDIMENSION width = info.output_width;
    if (info.quantize_colors) {
        for (JDIMENSION x = 0; x < width; ++x) dst[x] = greys[src[x]];
    } else {  // CMYK
        for (JDIMENSION x = 0; x < width; ++x, src += 4) dst[x] = FromCmyk(src[0], src[1], src[2], src[3]);
    }
}

std::array<std::uint32_t, 256> GreyColours(const jpeg_decompress_struct& info) {
    std::array<std::uint32_t, 256> greys{};
    greys.fill(0xFF000000u);
    if (!info.quantize_colors || info.colormap == nullptr) return greys;
    const int count = std::min(info.actual_number_of_colors, 256);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t g = info.colormap[0][i];
        greys[static_cast<std::size_t>(i)] = 0xFF000000u | g << 16 | g << 8 | g;
    }
    return greys;
}

// Called between setjmp and a possible jump out of the library: it holds
// nothing that needs a destructor.
void ReadRowsDirectly(jpeg_decompress_struct& info, Raster& out) {
    constexpr int kMaxRows = 16;  // more than any rec_outbuf_height
    JSAMPROW rows[kMaxRows];
    const auto batch = static_cast<JDIMENSION>(std::clamp(info.rec_outbuf_height, 1, kMaxRows));
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = std::min(batch, info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(out.Row(static_cast<std::int32_t>(first + i)));
        if (jpeg_read_scanlines(&info, rows, count) == 0) break;
    }
}

// Greyscale through the quantizer and CMYK need a conversion per pixel.
void ReadRowsConverted(jpeg_decompress_struct& info, Raster& out) {
    const auto rowSamples = info.output_width * static_cast<JDIMENSION>(info.output_components);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowSamples, 1);
    const auto greys = GreyColours(info);
    while (info.output_scanline < info.output_height) {
        const auto y = static_cast<std::int32_t>(info.output_scanline);
        if (jpeg_read_scanlines(&info, row, 1) != 1) break;
        ConvertRow(info, greys, row[0], out.Row(y));
    }
}

struct FrameSize {
    std::int64_t width = 0, height = 0;
};

// Runs the whole decompression; returns 0, the library's message code, or
// kOverBudget with the frame's size in frame. The decompressor is destroyed
// on every path out.
int Decompress(const unsigned char* data, std::size_t size, Raster& out, FrameSize& frame) {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JumpOut;
    trap.manager.output_message = Silence;
    progress.progress_monitor = RefuseScanFloods;
    if (setjmp(trap.jump) != 0) {
        const int code = trap.manager.msg_code;
        jpeg_destroy_decompress(&info);
        return code;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    ChooseOutput(info);
    jpeg_calc_output_dimensions(&info);
    frame = {info.output_width, info.output_height};
    // The library allocates nothing of the picture's size before
    // jpeg_start_decompress, and the raster comes only after both checks.
    int code = 0;
    if (!DataCanFillTheFrame(info, size))
        code = JERR_IMAGE_TOO_BIG;
    else if (!FitsPixelBudget(frame.width, frame.height))
        code = kOverBudget;
    else if (!Allocate(info, out))
        code = JERR_OUT_OF_MEMORY;
    if (code != 0) {
        jpeg_destroy_decompress(&info);
        return code;
    }
    jpeg_start_decompress(&info);
    if (DecodesDirectly(info))
        ReadRowsDirectly(info, out);
    else
        ReadRowsConverted(info, out);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

}  // namespace

Raster DecodeJpeg(std::string_view bytes) {
    Raster out;
    FrameSize frame;
    const int code = Decompress(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, frame);
    if (code == kOverBudget) throw OverBudgetError(frame.width, frame.height);
    if (code != 0) throw JpegError(code);
    return out;
}

Raster ReadJpegFile(const std::string& path) { return DecodeJpeg(ReadWholeFile(path)); }

}  // namespace zv
