/*
 * Checks that font face names stored as code page 932 bytes lead to fonts that can draw Japanese.
 * Each row is used twice: once to see which installed font Qt really picks, and once to see that
 * the family name still converts back to the stored bytes. The first check depends on the IPA
 * fonts being installed on the machine.
 */
#include "TestApplication.h"

#include "platform/texts/CodePage932.h"
#include "platform/widgets/JapaneseFonts.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

struct FaceRow {
    const char* name;
    const char* storedUtf8;
    const char* installed;
};

class StoredFaceTest : public ::testing::TestWithParam<FaceRow> {};

TEST_P(StoredFaceTest, ResolvesToAnInstalledJapaneseFont) {
    TestApplication();
    const std::string stored = Sjis(GetParam().storedUtf8);
    QFont font(FontFamilyFromStored(stored));
    font.setPixelSize(12);
    // QFontInfo reports the font that was matched; QFont::family() would merely repeat the name
    // asked for.
    EXPECT_EQ(QFontInfo(font).family().toStdString(), GetParam().installed);
}

// The substitution must not leak into the name, or saving a face again would change the stored
// bytes.
TEST_P(StoredFaceTest, FamilyGivesBackTheStoredBytes) {
    const std::string stored = Sjis(GetParam().storedUtf8);
    EXPECT_EQ(Utf8ToCp932(FontFamilyFromStored(stored).toStdString()), stored);
}

INSTANTIATE_TEST_SUITE_P(Faces, StoredFaceTest,
                         ::testing::Values(FaceRow{"ProportionalGothic", "ＭＳ Ｐゴシック", "IPAPGothic"},
                                           FaceRow{"FixedGothic", "ＭＳ ゴシック", "IPAGothic"},
                                           FaceRow{"ProportionalMincho", "ＭＳ Ｐ明朝", "IPAPMincho"},
                                           FaceRow{"FixedMincho", "ＭＳ 明朝", "IPAMincho"},
                                           FaceRow{"UiGothic", "ＭＳ ＵＩ Gothic", "IPAPGothic"},
                                           FaceRow{"LatinName", "MS PGothic", "IPAPGothic"}),
                         RowName{});

TEST(JapaneseFontsTest, UnknownFaceHasNoSubstitute) { EXPECT_TRUE(JapaneseFontSubstitutes("Arial").isEmpty()); }

// 0x81 opens a two-byte character in code page 932 and nothing follows it, so it decodes to the
// replacement character U+FFFD.
TEST(JapaneseFontsTest, UndecodableBytesStillGiveAFamily) {
    EXPECT_TRUE(FontFamilyFromStored("ab\x81").contains(QChar(0xFFFD)));
}

}  // namespace
}  // namespace zv::test
