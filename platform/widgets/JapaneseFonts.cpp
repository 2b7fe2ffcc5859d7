#include "platform/widgets/JapaneseFonts.h"

#include "platform/texts/CodePage932.h"

#include <QFont>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <array>

namespace zv {
namespace {

struct FaceMapping {
    const char* storedFamily;
    const char* installed;
};

// Proportional faces go to the proportional IPA fonts, fixed-pitch ones to the
// fixed-pitch IPA fonts; the other IPA style of the same kind is the fallback.
constexpr std::array kFaces{
    FaceMapping{"ＭＳ Ｐゴシック", "IPAPGothic"},  FaceMapping{"ＭＳ ゴシック", "IPAGothic"},
    FaceMapping{"ＭＳ Ｐ明朝", "IPAPMincho"},      FaceMapping{"ＭＳ 明朝", "IPAMincho"},
    FaceMapping{"ＭＳ ＵＩ Gothic", "IPAPGothic"}, FaceMapping{"MS PGothic", "IPAPGothic"},
    FaceMapping{"MS Gothic", "IPAGothic"},         FaceMapping{"MS PMincho", "IPAPMincho"},
    FaceMapping{"MS Mincho", "IPAMincho"},         FaceMapping{"MS UI Gothic", "IPAPGothic"},
    FaceMapping{"メイリオ", "IPAPGothic"},         FaceMapping{"Meiryo", "IPAPGothic"},
    FaceMapping{"Meiryo UI", "IPAPGothic"},
};

// Swaps proportional and fixed pitch within Gothic or Mincho, so IPAPGothic gives IPAGothic and
// the reverse. The last return serves IPAMincho but also catches any other name, so a new family
// in kFaces needs its own test here.
QString KindFallback(const QString& installed) {
    if (installed == QLatin1String("IPAPGothic")) return QStringLiteral("IPAGothic");
    if (installed == QLatin1String("IPAGothic")) return QStringLiteral("IPAPGothic");
    if (installed == QLatin1String("IPAPMincho")) return QStringLiteral("IPAMincho");
    return QStringLiteral("IPAPMincho");
}

// Whether a font of this family name is installed, under any of the names
// it carries (a Windows font has its Japanese name beside its Latin one).
// fontconfig's own list: no aliases of its configuration take part.
bool FamilyInstalled(const QString& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* fonts = objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    const bool found = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

QStringList JapaneseFontSubstitutes(const QString& storedFamily) {
    for (const auto& face : kFaces) {
        // Only case is folded, not character width: "ms pgothic" matches "MS PGothic" but not the
        // full-width spelling, which has its own entry.
        if (storedFamily.compare(QString::fromUtf8(face.storedFamily), Qt::CaseInsensitive) == 0) {
            const QString installed = QString::fromUtf8(face.installed);
            return {installed, KindFallback(installed)};
        }
    }
    return {};
}

QStringList WindowsJapaneseFaceNames() {
    return {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ 明朝"),
            QStringLiteral("ＭＳ Ｐ明朝")};
}

void MapJapaneseFontNames() {
    for (const auto& face : kFaces) {
        const QString stored = QString::fromUtf8(face.storedFamily);
        QFont::insertSubstitutions(stored, JapaneseFontSubstitutes(stored));
    }
}

QString FontFamilyFromStored(std::string_view cp932FaceName) {
    return QString::fromStdString(Cp932ToUtf8Lossy(cp932FaceName));
}

QString DrawnFamily(const QString& storedFamily) {
    const QStringList substitutes = JapaneseFontSubstitutes(storedFamily);
    if (substitutes.isEmpty()) return storedFamily;
    // Qt's database first: once it is loaded fontconfig is too, and asking
    // fontconfig meanwhile would load it a second time.
    (void)QFontDatabase::families();
    if (FamilyInstalled(storedFamily)) return storedFamily;
    for (const QString& installed : substitutes)
        if (FamilyInstalled(installed)) return installed;
    return storedFamily;
}

QFont ProgramFont() { return QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9); }

}  // namespace zv
