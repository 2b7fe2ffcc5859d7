// Every file of the outside JPEG corpus against what the same library's
// command-line decoder made of it: colour pictures byte for byte, greyscale
// ones through the 236-colour quantizer, errors with the same message code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "CorpusFiles.h"
#include "ExactBytes.h"
#include "PnmFile.h"
#include "platform/images/JpegDecoder.h"
#include "platform/texts/Errors.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestPictures.h"

namespace zv::test {
namespace {

std::filesystem::path RefPath(const std::string& file, const std::string& suffix) {
    // "gen/q5.jpg" has its reference in ref/gen_q5<suffix>.
    const std::filesystem::path p(file);
    return CorpusDir() / "jpeg" / "ref" / (p.parent_path().string() + "_" + p.stem().string() + suffix);
}

// The library's message code whose text begins the line, the longest match.
int MessageCodeOf(const std::string& line) {
    jpeg_error_mgr mgr;
    jpeg_std_error(&mgr);
    int best = -1;
    std::size_t bestLength = 0;
    for (int code = 1; code <= mgr.last_jpeg_message; ++code) {
        const std::string format = mgr.jpeg_message_table[code];
        const std::string fixed = format.substr(0, format.find('%'));
        if (!fixed.empty() && line.compare(0, fixed.size(), fixed) == 0 && fixed.size() > bestLength) {
            best = code;
            bestLength = fixed.size();
        }
    }
    return best;
}

std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    const auto nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

std::vector<std::string> JpegCorpusCases() {
    if (!CorpusPresent("jpeg")) return {kCorpusAbsent};
    std::vector<std::string> files = CorpusFiles("jpeg", "ljt", ".jpg");
    const auto gen = CorpusFiles("jpeg", "gen", ".jpg");
    files.insert(files.end(), gen.begin(), gen.end());
    return files;
}

bool IsGreyPnm(const std::string& bytes) { return bytes.size() > 2 && bytes[0] == 'P' && bytes[1] == '5'; }

// The quantizer spreads its 236 levels over the whole range and dithers, so
// each pixel stays within a couple of steps of the unquantized decode.
void ExpectQuantizedGrey(const Raster& got, const Raster& want) {
    ASSERT_EQ(got.Width(), want.Width());
    ASSERT_EQ(got.Height(), want.Height());
    std::set<std::uint32_t> levels;
    int worst = 0;
    for (std::int32_t y = 0; y < got.Height(); ++y)
        for (std::int32_t x = 0; x < got.Width(); ++x) {
            const std::uint32_t p = got.Pixel(x, y);
            const int g = p & 0xFF;
            ASSERT_EQ(p, Raster::Rgb(g, g, g)) << "(" << x << ", " << y << ") is not grey";
            levels.insert(p);
            worst = std::max(worst, std::abs(g - static_cast<int>(want.Pixel(x, y) & 0xFF)));
        }
    EXPECT_LE(levels.size(), 236u);
    EXPECT_LE(worst, 3);
}

class JpegCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(JpegCorpus, DecodesAsTheLibrarysOwnDecoder) {
    const std::string& file = GetParam();
    if (file == kCorpusAbsent)
        GTEST_SKIP() << "corpus folder " << CorpusDir() / "jpeg"
                     << " is absent";
    const ExactBytes exact(ReadBytes((CorpusDir() / "jpeg" / file).string()));
    const std::string_view bytes = exact.View();
    const std::string err = ReadBytes(RefPath(file, ".err").string());
    const std::string pnm = ReadBytes(RefPath(file, ".pnm").string());
    const std::string warned = ReadBytes(RefPath(file, ".warn.pnm").string());

    if (!err.empty()) {
        const int code = MessageCodeOf(LastLine(err));
        ASSERT_GT(code, 0) << "unknown message in " << RefPath(file, ".err");
        if (code >= JWRN_ADOBE_XFORM) {
            // Only warned: the picture as far as it decodes.
            const auto want = ReadPnm(RefPath(file, ".warn.pnm").string());
            ASSERT_TRUE(want);
            EXPECT_EQ(FirstDifference(DecodeJpeg(bytes), *want), "");
            return;
        }
        try {
            DecodeJpeg(bytes);
            FAIL() << "decoded although the library stops with: " << LastLine(err);
        } catch (const JpegError& e) {
            EXPECT_EQ(e.Code(), code) << LastLine(err);
            EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(code));
        }
        return;
    }
    ASSERT_FALSE(pnm.empty()) << "no reference for " << file;
    const auto want = ReadPnm(RefPath(file, ".pnm").string());
    ASSERT_TRUE(want);
    const Raster got = DecodeJpeg(bytes);
    if (IsGreyPnm(pnm))
        ExpectQuantizedGrey(got, *want);
    else
        EXPECT_EQ(FirstDifference(got, *want), "");
}

INSTANTIATE_TEST_SUITE_P(Files, JpegCorpus, ::testing::ValuesIn(JpegCorpusCases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace zv::test
