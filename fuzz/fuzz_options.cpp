// The settings load on any bytes: the lines are applied in order until the
// first missing line (list error) or bad number (conversion error); what was
// read is written back as 34 lines that read back to the same values.

#include "FuzzSupport.h"

#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/NumberText.h"
#include "settings/OptionFile.h"

#include <string>
#include <vector>

namespace {

const std::string kBaseDir = "/base/";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = zv::SplitLines(zv::fuzz::Bytes(data, size));
    zv::OptionValues values = zv::DefaultOptionValues(kBaseDir);
    std::string error;
    try {
        zv::ReadOptionLines(lines, values);
        ZV_FUZZ_CHECK(lines.size() >= static_cast<std::size_t>(zv::kOptionLineCount));
    } catch (const zv::ListIndexError& e) {
        ZV_FUZZ_CHECK(lines.size() < static_cast<std::size_t>(zv::kOptionLineCount));
        error = e.Message();
        ZV_FUZZ_CHECK(error == "リストのインデックスが範囲を超えています (" +
                                   zv::IntToStr(static_cast<std::int64_t>(lines.size())) + ")");
    } catch (const zv::ConversionError& e) {
        error = e.Message();
        ZV_FUZZ_CHECK(error.find("' は整数ではありません") != std::string::npos);
    }

    // Whatever was applied survives a save and a load.
    const std::vector<std::string> written = zv::WriteOptionLines(values);
    ZV_FUZZ_CHECK(written.size() == static_cast<std::size_t>(zv::kOptionLineCount) + (values.NationalHolidays ? 1 : 0));
    const std::vector<std::string> reread = zv::SplitLines(zv::JoinLines(written));
    ZV_FUZZ_CHECK(reread == written);
    zv::OptionValues again = zv::DefaultOptionValues(kBaseDir);
    zv::ReadOptionLines(reread, again);
    // An unset window position is written as 0 and then reads as set.
    if (!values.WindowLeft) values.WindowLeft = 0;
    if (!values.WindowTop) values.WindowTop = 0;
    ZV_FUZZ_CHECK(again == values);
    ZV_FUZZ_CHECK(zv::WriteOptionLines(again) == written);
    return 0;
}
