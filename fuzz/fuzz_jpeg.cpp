// The JPEG decoder on any bytes: a picture within the decoder's limits, the
// JPEG error with the library's message code, or the too-large error for a
// picture over the pixel budget, nothing else.

#include "FuzzSupport.h"

#include "platform/images/JpegDecoder.h"
#include "platform/images/PixelBudget.h"
#include "platform/texts/Errors.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const zv::Raster picture = zv::DecodeJpeg(zv::fuzz::Bytes(data, size));
        ZV_FUZZ_CHECK(!picture.Empty());
        const std::int64_t pixels = std::int64_t{picture.Width()} * picture.Height();
        ZV_FUZZ_CHECK(zv::FitsPixelBudget(picture.Width(), picture.Height()));
        ZV_FUZZ_CHECK(pixels <= std::max<std::int64_t>(std::int64_t{1} << 24, static_cast<std::int64_t>(size) * 1024));
        const std::uint32_t* p = picture.Data();
        for (std::int64_t i = 0; i < pixels; ++i) ZV_FUZZ_CHECK((p[i] >> 24) == 0xFF);
    } catch (const zv::JpegError& error) {
        ZV_FUZZ_CHECK(error.Code() > 0);
        ZV_FUZZ_CHECK(error.Message() == "JPEG エラー #" + std::to_string(error.Code()));
    } catch (const zv::PictureTooLargeError& error) {
        ZV_FUZZ_CHECK(!zv::FitsPixelBudget(error.Width(), error.Height()));
        ZV_FUZZ_CHECK(error.Message() == zv::OverBudgetError(error.Width(), error.Height()).Message());
    }
    return 0;
}
