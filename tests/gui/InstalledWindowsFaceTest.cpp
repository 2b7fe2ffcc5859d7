// A Windows face installed on this system (a font copied over from
// Windows) is drawn as itself; only faces that are not installed are
// drawn in the IPA fonts they stand for. The "Windows font" here is a copy
// of IPA Mincho that a private fontconfig setup names "ＭＳ Ｐゴシック";
// fontconfig must read that setup before Qt loads it, so this program
// holds only these tests.
#include <stdlib.h>

#include <QFont>
#include <QFontInfo>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/widgets/JapaneseFonts.h"
#include "tests/support/TempFolder.h"
#include "tests/widgets/TestApplication.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

// Before the application object: fontconfig reads its setup once.
void UseFontsWithAWindowsFace() {
    static TempFolder fonts;
    static bool done = false;
    if (done) return;
    done = true;
    fs::create_directories(fonts.PathOf("fonts"));
    fs::copy_file(kMincho, fonts.PathOf("fonts/Copied.ttf"));
    std::ofstream(fonts.PathOf("fonts.conf"))
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
        << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
        << "  <dir>" << fonts.PathOf("fonts") << "</dir>\n"
        << "  <cachedir>" << fonts.PathOf("cache") << "</cachedir>\n"
        << "  <match target=\"scan\">\n"
        << "    <test name=\"file\"><string>" << fonts.PathOf("fonts/Copied.ttf") << "</string></test>\n"
        << "    <edit name=\"family\" mode=\"assign\" binding=\"same\"><string>ＭＳ Ｐゴシック</string></edit>\n"
        << "  </match>\n</fontconfig>\n";
    setenv("FONTCONFIG_FILE", fonts.PathOf("fonts.conf").c_str(), 1);
    TestApplication();
}

TEST(InstalledWindowsFaceTest, IsDrawnAsItself) {
    if (!fs::exists(kMincho)) GTEST_SKIP() << kMincho << " is not installed";
    UseFontsWithAWindowsFace();
    const QString stored = QString::fromUtf8("ＭＳ Ｐゴシック");
    EXPECT_EQ(DrawnFamily(stored), stored);
    QFont font(DrawnFamily(stored));
    font.setPixelSize(12);
    EXPECT_EQ(QFontInfo(font).family(), stored);
}

TEST(InstalledWindowsFaceTest, OtherFacesStillGoToTheirIpaFonts) {
    if (!fs::exists(kMincho)) GTEST_SKIP() << kMincho << " is not installed";
    UseFontsWithAWindowsFace();
    EXPECT_EQ(DrawnFamily(QString::fromUtf8("ＭＳ 明朝")), QStringLiteral("IPAMincho"));
    EXPECT_EQ(DrawnFamily(QString::fromUtf8("ＭＳ Ｐ明朝")), QStringLiteral("IPAPMincho"));
}

}  // namespace
}  // namespace zv::test
