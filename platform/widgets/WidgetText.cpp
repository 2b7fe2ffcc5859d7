#include "platform/widgets/WidgetText.h"

#include "platform/texts/CodePage932.h"

namespace zv {

QString TextFromCp932(std::string_view cp932) { return QString::fromStdString(Cp932ToUtf8Lossy(cp932)); }

std::optional<std::string> Cp932FromText(const QString& text) {
    // The code page folds the yen sign onto the backslash byte and the
    // overline onto "~": those come back as other characters, so they are
    // refused like characters the code page lacks. Other one-way mappings
    // (the wave dash U+301C onto 0x8160, the minus sign onto 0x817C, ...) are
    // the same characters in another Unicode spelling and are kept.
    if (text.contains(QChar(0x00A5)) || text.contains(QChar(0x203E))) return std::nullopt;
    return Utf8ToCp932(text.toStdString());
}

}  // namespace zv
