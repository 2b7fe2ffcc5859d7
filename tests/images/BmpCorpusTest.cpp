// Every file of the outside BMP corpus: good files pixel for pixel as their
// references, the others shown or refused with the invalid-bitmap error and
// never a crash (run under the sanitizers to catch reads past the data).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "CorpusFiles.h"
#include "ExactBytes.h"
#include "PnmFile.h"
#include "platform/images/BmpReader.h"
#include "platform/texts/Errors.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestPictures.h"

namespace zv::test {
namespace {

enum class Expect { Reference, Decodes, DecodesOrRefused, Refused };

struct CorpusCase {
    std::string file;  // relative to corpus/bmp
    Expect expect;
    std::string reference;  // relative to corpus/bmp, for Expect::Reference
};

// g/ files name their reference picture in the manifest; the portable
// anymap beside the PNG holds the same pixels.
std::map<std::string, std::string> ManifestReferences() {
    std::map<std::string, std::string> refs;
    std::ifstream in(CorpusDir() / "bmp" / "manifest.tsv");
    std::string line;
    while (std::getline(in, line)) {
        const auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1), t3 = line.find('\t', t2 + 1),
                   t4 = line.find('\t', t3 + 1);
        if (t4 == std::string::npos) continue;
        std::string ref = line.substr(t3 + 1, t4 - t3 - 1);
        if (ref.size() > 4 && ref.compare(ref.size() - 4, 4, ".png") == 0)
            refs[line.substr(0, t1)] = "ref-ppm/" + ref.substr(0, ref.size() - 4) + ".ppm";
    }
    // The corpus notes that this file's pixels are the squashed ("-e") picture.
    refs["g/pal8nonsquare.bmp"] = "ref-ppm/pal8nonsquare-e.ppm";
    return refs;
}

bool Exists(const std::string& relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(CorpusDir() / "bmp" / relative, ec);
}

// Files outside g/ whose outcome this reader settles: the questionable and
// bad files it shows (skipped run-length pixels black, palette indices past
// the palette black, alpha ignored, fields it does not use ignored) and those
// it refuses. The others in q/ and b/ may be shown or refused.
const std::map<std::string, CorpusCase>& SettledCases() {
    static const std::map<std::string, CorpusCase> settled = [] {
        std::map<std::string, CorpusCase> m;
        auto shown = [&m](const char* file, const char* ref) {
            m[file] = {file, Expect::Reference, std::string("ref-ppm/") + ref + ".ppm"};
        };
        auto refused = [&m](const char* file) { m[file] = {file, Expect::Refused, ""}; };
        for (const char* f : {"q/pal8offs.bmp", "q/pal8os2-hs.bmp", "q/pal8os2-sz.bmp", "q/pal8os2sp.bmp",
                              "q/pal8os2v2.bmp", "q/pal8os2v2-16.bmp", "q/pal8os2v2-40sz.bmp", "q/pal8os2v2-sz.bmp",
                              "q/pal8oversizepal.bmp", "extra-im/os2v1_pal8.bmp", "extra-im/win_rle8_im.bmp"})
            shown(f, "pal8");
        for (const char* f :
             {"q/rgb24largepal.bmp", "q/rgb24lprof.bmp", "q/rgb24prof.bmp", "q/rgb32-xbgr.bmp", "q/rgb32fakealpha.bmp",
              "q/rgb32h52.bmp", "extra-im/os2v1_rgb24.bmp", "extra-im/win_rgb24_oddw.bmp"})
            shown(f, "rgb24");
        for (const char* f : {"q/rgb16faketrns.bmp", "q/rgba16-5551.bmp"}) shown(f, "rgb16");
        for (const char* f :
             {"b/badbitssize.bmp", "b/baddens1.bmp", "b/baddens2.bmp", "b/badfilesize.bmp", "extra-im/os2v1_pal1.bmp"})
            shown(f, "pal1");
        shown("q/pal1p1.bmp", "pal1p1");
        shown("q/pal2.bmp", "pal2");
        shown("q/pal2color.bmp", "pal2color");
        shown("q/pal4rletrns.bmp", "pal4rletrns-b");
        shown("q/pal4rlecut.bmp", "pal4rlecut-b");
        shown("q/pal8rletrns.bmp", "pal8rletrns-b");
        shown("q/pal8rlecut.bmp", "pal8rlecut-b");
        shown("q/rgb16-231.bmp", "rgb16-231");
        shown("q/rgb16-3103.bmp", "rgb16-3103");
        shown("b/rgb16-880.bmp", "rgb16-880");
        shown("extra-im/os2v1_pal4.bmp", "pal4");
        shown("extra-im/win_pal12_rle8_im.bmp", "pal4");
        shown("extra-im/win_rgb24_w125.bmp", "pal8w125");
        // Huffman, RLE24, embedded JPEG and PNG, 64 bits per pixel.
        for (const char* f :
             {"q/pal1huffmsb.bmp", "q/rgb24rle24.bmp", "q/rgb24jpeg.bmp", "q/rgb24png.bmp", "q/rgba64.bmp"})
            refused(f);
        // Lying headers and a file cut short.
        for (const char* f : {"b/badbitcount.bmp", "b/badheadersize.bmp", "b/badpalettesize.bmp", "b/badplanes.bmp",
                              "b/badwidth.bmp", "b/reallybig.bmp", "b/rletopdown.bmp", "b/shortfile.bmp"})
            refused(f);
        return m;
    }();
    return settled;
}

std::vector<CorpusCase> BmpCorpusCases() {
    if (!CorpusPresent("bmp")) return {{kCorpusAbsent, Expect::Decodes, ""}};
    std::vector<CorpusCase> cases;
    auto add = [&cases](const std::string& file, Expect byFolder, const std::string& ref = "") {
        const auto settled = SettledCases().find(file);
        cases.push_back(settled != SettledCases().end() ? settled->second : CorpusCase{file, byFolder, ref});
    };
    const auto refs = ManifestReferences();
    for (const auto& f : CorpusFiles("bmp", "g", ".bmp")) {
        auto ref = refs.find(f);
        add(f, Expect::Reference, ref == refs.end() ? "missing-manifest-row" : ref->second);
    }
    for (const char* sub : {"q", "b"})
        for (const auto& f : CorpusFiles("bmp", sub, ".bmp")) add(f, Expect::DecodesOrRefused);
    for (const char* sub : {"x", "extra-neg"})
        for (const auto& f : CorpusFiles("bmp", sub, ".bmp")) add(f, Expect::Refused);
    for (const auto& [sub, refDir] : {std::pair{"extra-imagers", "ref-ppm"}, std::pair{"extra-ljt", "ref-ppm-im"}}) {
        for (const auto& f : CorpusFiles("bmp", sub, ".bmp")) {
            const std::string name = std::filesystem::path(f).filename().string();
            const std::string ref = std::string(sub) + "/" + refDir + "/" + name + ".ppm";
            if (Exists(ref))
                add(f, Expect::Reference, ref);
            else
                add(f, Expect::DecodesOrRefused);
        }
    }
    for (const auto& f : CorpusFiles("bmp", "extra-im", ".bmp")) add(f, Expect::Decodes);
    return cases;
}

// The file's bytes in a block of their own size, so the sanitizers catch
// any read past the data.
Raster DecodeCorpusFile(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("cannot read " + path);
    const ExactBytes bytes(ReadBytes(path));
    return DecodeBmp(bytes.View());
}

class BmpCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(BmpCorpus, ReadsAsExpected) {
    const CorpusCase& c = GetParam();
    if (c.file == kCorpusAbsent)
        GTEST_SKIP() << "corpus folder " << CorpusDir() / "bmp"
                     << " is absent";
    const std::string path = (CorpusDir() / "bmp" / c.file).string();
    switch (c.expect) {
        case Expect::Reference: {
            const auto want = ReadPnm((CorpusDir() / "bmp" / c.reference).string());
            ASSERT_TRUE(want) << "reference " << c.reference << " unreadable";
            const Raster got = DecodeCorpusFile(path);
            EXPECT_EQ(FirstDifference(got, *want), "") << "reference " << c.reference;
            break;
        }
        case Expect::Decodes: {
            const Raster got = DecodeCorpusFile(path);
            EXPECT_FALSE(got.Empty());
            break;
        }
        case Expect::DecodesOrRefused:
            try {
                const Raster got = DecodeCorpusFile(path);
                EXPECT_FALSE(got.Empty());
            } catch (const InvalidBitmapError&) {
            }
            break;
        case Expect::Refused: EXPECT_THROW(DecodeCorpusFile(path), InvalidBitmapError); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BmpCorpus, ::testing::ValuesIn(BmpCorpusCases()),
                         [](const auto& info) { return CaseName(info.param.file); });

}  // namespace
}  // namespace zv::test
