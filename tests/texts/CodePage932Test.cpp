/*
 * Exercises the conversion between UTF-8 and code page 932 in both directions, first with
 * hand-picked rows and then against corpus files below ZV_CORPUS_DIR. The strict converters yield
 * an optional that is empty when some part of the input has no counterpart, while the lossy ones
 * put U+FFFD in its place and go on. Encoding rows that succeed are also decoded again, so each of
 * them checks a round trip. The corpus tests compare with a table made elsewhere and are skipped
 * when its folder is absent.
 */
#include <gtest/gtest.h>

#include "platform/texts/CodePage932.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

namespace zv::test {
namespace {

using test::PrintTo;

struct CodeRow {
    std::string name;
    std::string utf8;
    std::optional<std::string> cp932;  // nullopt: no place in the code page
};

class ToCodePage : public ::testing::TestWithParam<CodeRow> {};

TEST_P(ToCodePage, ConvertsOrReportsTheCharacter) {
    const CodeRow& row = GetParam();
    // Both sides are optionals, so the Empty row demands an empty string that is present, not
    // nullopt, and a nullopt row demands that the whole text is refused, even if only its last
    // character has no place.
    EXPECT_EQ(Utf8ToCp932(row.utf8), row.cp932);
    if (row.cp932) {
        EXPECT_EQ(Cp932ToUtf8(*row.cp932), row.utf8);
        EXPECT_EQ(Sjis(row.utf8), *row.cp932);
    } else {
        // Sjis returns a plain string and so has no empty result to give; it throws for the same
        // texts that Utf8ToCp932 refuses.
        EXPECT_THROW(Sjis(row.utf8), std::logic_error);
    }
}

// TrailByte5C matters because the second byte of 表 equals an ASCII backslash. In WindowsOnlyBytes,
// U+0080 pairs with byte 80, and U+F8F0 to U+F8F3 pair with A0, FD, FE and FF. Their neighbours
// U+F8F4 and U+0081 must be refused, which shows that the mapping covers just those five and not
// the ranges around them.
INSTANTIATE_TEST_SUITE_P(
    CodePage932, ToCodePage,
    ::testing::Values(CodeRow{"Empty", "", std::string()}, CodeRow{"Ascii", "38766:0:a\\b~:", "38766:0:a\\b~:"},
                      CodeRow{"ControlCodes", "\x01\x1F\x7F", "\x01\x1F\x7F"}, CodeRow{"Hiragana", "あ", "\x82\xA0"},
                      CodeRow{"TrailByte5C", "表", "\x95\x5C"}, CodeRow{"HalfWidthKana", "ｱ", "\xB1"},
                      CodeRow{"FullWidthSpace", "　", "\x81\x40"}, CodeRow{"NecSpecial", "①", "\x87\x40"},
                      CodeRow{"IbmExtension", "ⅰ", "\xFA\x40"},
                      // The single bytes glibc's table lacks, as Windows maps them.
                      CodeRow{"WindowsOnlyBytes", "\xC2\x80\xEF\xA3\xB0\xEF\xA3\xB1\xEF\xA3\xB2\xEF\xA3\xB3",
                              "\x80\xA0\xFD\xFE\xFF"},
                      CodeRow{"WindowsOnlyBytesAmongKana", "あ\xC2\x80ｱ\xEF\xA3\xB3い", "\x82\xA0\x80\xB1\xFF\x82\xA2"},
                      CodeRow{"OtherPrivateUse", "\xEF\xA3\xB4", std::nullopt},
                      CodeRow{"OtherC1Control", "\xC2\x81", std::nullopt}, CodeRow{"EAcute", "é", std::nullopt},
                      CodeRow{"Emoji", "予定😀", std::nullopt}, CodeRow{"Hangul", "한", std::nullopt},
                      CodeRow{"BrokenUtf8", "a\xC3", std::nullopt}, CodeRow{"Surrogate", "\xED\xA0\x80", std::nullopt}),
    RowName{});

struct DecodeRow {
    std::string name;
    std::string cp932;
    std::optional<std::string> utf8;
    // Expected from the lossy decoder; equal to utf8 wherever the strict decoder succeeds.
    std::string lossy;
};

class FromCodePage : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(FromCodePage, DecodesOrReportsTheBytes) {
    const DecodeRow& row = GetParam();
    EXPECT_EQ(Cp932ToUtf8(row.cp932), row.utf8);
    EXPECT_EQ(Cp932ToUtf8Lossy(row.cp932), row.lossy);
}

// A failed pair costs only its lead byte, and decoding resumes at the next one: 85 40 gives U+FFFD
// and then "@", and 85 FD gives U+FFFD and then U+F8F1. A0 depends on its position: alone it is
// U+F8F0, but after the lead byte 82 it completes あ.
INSTANTIATE_TEST_SUITE_P(CodePage932, FromCodePage,
                         ::testing::Values(DecodeRow{"Kanji", "\x97\x5C\x92\xE8", "予定", "予定"},
                                           DecodeRow{"Byte80", "a\x80", "a\xC2\x80", "a\xC2\x80"},
                                           DecodeRow{"ByteA0", "\xA0", "\xEF\xA3\xB0", "\xEF\xA3\xB0"},
                                           DecodeRow{"ByteA0AsTrailByte", "\x82\xA0", "あ", "あ"},
                                           DecodeRow{"ByteFF", "x\xFFy", "x\xEF\xA3\xB3y", "x\xEF\xA3\xB3y"},
                                           DecodeRow{"ByteFDAfterABadByte", "\x85\xFD", std::nullopt,
                                                     "\xEF\xBF\xBD\xEF\xA3\xB1"},
                                           DecodeRow{"UnassignedPair", "\x85\x40", std::nullopt, "\xEF\xBF\xBD@"},
                                           DecodeRow{"CutShortLeadByte", "a\x82", std::nullopt, "a\xEF\xBF\xBD"},
                                           DecodeRow{"BadTrailByte", "\x82\x20z", std::nullopt, "\xEF\xBF\xBD z"}),
                         RowName{});

TEST(PathText, BrokenBytesBecomeReplacementCharacters) {
    EXPECT_EQ(PathToUtf8Lossy("/home/予定/Plan.txt"), "/home/予定/Plan.txt");
    // One replacement character stands for each broken byte, so FF FE gives two.
    EXPECT_EQ(PathToUtf8Lossy("/tmp/\xFF\xFE.txt"), "/tmp/\xEF\xBF\xBD\xEF\xBF\xBD.txt");
}

// --- the shared corpus from outside the project -----------------------------

std::string CorpusFile(const std::string& name) { return std::string(ZV_CORPUS_DIR) + "/sjis/" + name; }

class CodePageCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip issued in SetUp keeps the test body from running, so the bodies may assume that
        // the folder exists.
        if (!std::filesystem::is_directory(std::string(ZV_CORPUS_DIR) + "/sjis"))
            GTEST_SKIP() << "no corpus at " << ZV_CORPUS_DIR;
    }
};

TEST_F(CodePageCorpus, CraftedTextRoundTrips) {
    std::string utf8 = ReadBytes(CorpusFile("crafted.utf8.txt"));
    std::string cp932 = ReadBytes(CorpusFile("crafted.cp932.txt"));
    // Empty texts would pass the comparisons below without testing anything.
    ASSERT_FALSE(utf8.empty());
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
    EXPECT_EQ(Utf8ToCp932(utf8), cp932);
    std::string crlf = ReadBytes(CorpusFile("crafted.cp932.crlf.txt"));
    std::string lf;
    // Drops a CR only when an LF follows at once, so "a\r\nb" becomes "a\nb" and a lone CR stays.
    // Going byte by byte cannot damage a two-byte character, because trail bytes start at 0x40,
    // above both CR and LF.
    for (std::size_t i = 0; i < crlf.size(); ++i)
        if (!(crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n')) lf += crlf[i];
    EXPECT_EQ(lf, cp932);
}

// Encodes one character without the converters under test, so the expected value is independent of
// them. It stops at the three-byte form, so c must be below 0x10000. For example, U+3042 gives E3
// 81 82.
std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Turns pairs of hex digits into bytes, so "8140" becomes 81 40; an odd digit at the end is
// ignored.
std::string BytesOf(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Every entry of the other implementation's table decodes to the same
// character here, the five single bytes glibc's table lacks (the list of
// differences) included; and each decoded character encodes back to bytes
// that decode to it again.
TEST_F(CodePageCorpus, AgreesWithAnotherImplementationsTable) {
    // Keyed by the hex text as the file spells it. The table has to spell these bytes the same
    // way, or the lookup below finds nothing and the final count of 5 fails.
    std::map<std::string, std::string> missingFromGlibc;
    {
        std::istringstream diffs(ReadBytes(CorpusFile("cp932_python_vs_glibc_diffs.txt")));
        std::string bytes, code, mark;
        while (diffs >> bytes >> code >> mark) missingFromGlibc[bytes] = code;
    }
    ASSERT_EQ(missingFromGlibc.size(), 5u);

    std::istringstream table(ReadBytes(CorpusFile("cp932_python.tsv")));
    std::string line;
    std::getline(table, line);  // heading
    int rows = 0, missing = 0;
    while (std::getline(table, line)) {
        auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        std::string hex = line.substr(0, tab);
        std::string bytes = BytesOf(hex);
        // Skips the tab and the two characters in front of the hex digits of the code.
        char32_t code = static_cast<char32_t>(std::stoul(line.substr(tab + 3), nullptr, 16));
        ++rows;
        std::string utf8 = Utf8Of(code);
        ASSERT_EQ(Cp932ToUtf8(bytes), utf8) << hex;
        auto back = Utf8ToCp932(utf8);
        ASSERT_TRUE(back) << hex;
        // The bytes themselves are not compared, because the code page holds some characters
        // twice: ⅰ is at both EE EF and FA 40, and only one of them can come back.
        EXPECT_EQ(Cp932ToUtf8(*back), utf8) << hex;
        if (missingFromGlibc.count(hex)) {
            ++missing;
            // The five single bytes have no such twin, so they must come back exactly.
            EXPECT_EQ(*back, bytes) << hex;
        }
    }
    // Without these counts, a table that was empty or cut short would pass.
    EXPECT_GT(rows, 9000);
    EXPECT_EQ(missing, 5);
}

}  // namespace
}  // namespace zv::test
