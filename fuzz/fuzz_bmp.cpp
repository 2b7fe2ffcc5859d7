// The BMP reader on any bytes: a picture within the reader's limits or the
// invalid-bitmap error, nothing else.

#include "FuzzSupport.h"

#include "platform/images/BmpReader.h"
#include "platform/texts/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const zv::Raster picture = zv::DecodeBmp(zv::fuzz::Bytes(data, size));
        ZV_FUZZ_CHECK(!picture.Empty());
        ZV_FUZZ_CHECK(std::int64_t{picture.Width()} * picture.Height() <= (std::int64_t{1} << 28));
        // Every pixel is opaque: the window shows the raster as it is.
        const std::uint32_t* pixels = picture.Data();
        const std::size_t count = static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
        for (std::size_t i = 0; i < count; ++i) ZV_FUZZ_CHECK((pixels[i] >> 24) == 0xFF);
    } catch (const zv::InvalidBitmapError& error) {
        ZV_FUZZ_CHECK(error.Message() == "ビットマップイメージが不正です");
    }
    return 0;
}
