// The BMP reader on any bytes: a picture within the pixel budget, the
// invalid-bitmap error, or the too-large error for a picture over the
// budget, nothing else.

#include "FuzzSupport.h"

#include "platform/images/BmpReader.h"
#include "platform/images/PixelBudget.h"
#include "platform/texts/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const zv::Raster picture = zv::DecodeBmp(zv::fuzz::Bytes(data, size));
        ZV_FUZZ_CHECK(!picture.Empty());
        ZV_FUZZ_CHECK(zv::FitsPixelBudget(picture.Width(), picture.Height()));
        // Every pixel is opaque: the window shows the raster as it is.
        const std::uint32_t* pixels = picture.Data();
        const std::size_t count =
            static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
        for (std::size_t i = 0; i < count; ++i) ZV_FUZZ_CHECK((pixels[i] >> 24) == 0xFF);
    } catch (const zv::InvalidBitmapError& error) {
        ZV_FUZZ_CHECK(error.Message() == "ビットマップイメージが不正です");
    } catch (const zv::PictureTooLargeError& error) {
        ZV_FUZZ_CHECK(!zv::FitsPixelBudget(error.Width(), error.Height()));
        ZV_FUZZ_CHECK(error.Message() == zv::OverBudgetError(error.Width(), error.Height()).Message());
    }
    return 0;
}
