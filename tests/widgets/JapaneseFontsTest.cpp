#include "TestApplication.h"

#include "platform/texts/CodePage932.h"
#include "platform/widgets/JapaneseFonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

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

struct DrawnRow {
    const char* name;
    const char* storedUtf8;
    const char* drawn;
    bool installed;
};

class DrawnFamilyTest : public ::testing::TestWithParam<DrawnRow> {};

// A stored Windows name is drawn in the installed family it stands for; any
// other name is drawn as it is, installed or not.
TEST_P(DrawnFamilyTest, NamesTheInstalledFamily) {
    TestApplication();
    const QString drawn = DrawnFamily(FontFamilyFromStored(Sjis(GetParam().storedUtf8)));
    EXPECT_EQ(drawn.toStdString(), GetParam().drawn);
    QFont font(drawn);
    font.setPixelSize(12);
    if (GetParam().installed) {
        EXPECT_EQ(QFontInfo(font).family(), drawn);
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, DrawnFamilyTest,
                         ::testing::Values(DrawnRow{"ProportionalGothic", "ＭＳ Ｐゴシック", "IPAPGothic", true},
                                           DrawnRow{"FixedMincho", "ＭＳ 明朝", "IPAMincho", true},
                                           DrawnRow{"LatinName", "MS Gothic", "IPAGothic", true},
                                           DrawnRow{"InstalledFamily", "DejaVu Sans", "DejaVu Sans", true},
                                           DrawnRow{"UnknownFace", "Arial", "Arial", false}),
                         RowName{});

// Named by its installed family, a face still borrows what it lacks from
// the other installed fonts (here Hebrew, which the IPA fonts have not got).
TEST(JapaneseFontsTest, ADrawnFamilyStillFallsBackForMissingCharacters) {
    TestApplication();
    constexpr char32_t kAlef = 0x05D0;
    QFont alone(DrawnFamily(FontFamilyFromStored(Sjis("ＭＳ Ｐゴシック"))));
    alone.setStyleStrategy(QFont::NoFontMerging);
    ASSERT_FALSE(QFontMetrics(alone).inFontUcs4(kAlef)) << "the fixture needs a character the IPA fonts lack";
    const QFont drawn(DrawnFamily(FontFamilyFromStored(Sjis("ＭＳ Ｐゴシック"))));
    EXPECT_TRUE(QFontMetrics(drawn).inFontUcs4(kAlef));
    EXPECT_TRUE(QFontMetrics(drawn).inFontUcs4(U'予'));
}

TEST(JapaneseFontsTest, UnknownFaceHasNoSubstitute) { EXPECT_TRUE(JapaneseFontSubstitutes("Arial").isEmpty()); }

// 0x81 opens a two-byte character in code page 932 and nothing follows it, so it decodes to the
// replacement character U+FFFD.
TEST(JapaneseFontsTest, UndecodableBytesStillGiveAFamily) {
    EXPECT_TRUE(FontFamilyFromStored("ab\x81").contains(QChar(0xFFFD)));
}

}  // namespace
}  // namespace zv::test
