#include "platform/widgets/WidgetText.h"

#include "platform/texts/CodePage932.h"

namespace zv {

QString TextFromCp932(std::string_view cp932) { return QString::fromStdString(Cp932ToUtf8Lossy(cp932)); }

std::optional<std::string> Cp932FromText(const QString& text) {
    const std::string utf8 = text.toStdString();
    auto cp932 = Utf8ToCp932(utf8);
    // The code page folds a few characters onto others (U+00A5 onto the
    // backslash byte, U+203E onto "~"): such a text would come back changed,
    // so it is refused like any character the code page lacks.
    if (cp932 && Cp932ToUtf8(*cp932) != utf8) return std::nullopt;
    return cp932;
}

}  // namespace zv
