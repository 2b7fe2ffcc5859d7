#include "platform/widgets/WidgetText.h"

#include "platform/texts/CodePage932.h"

namespace zv {

QString TextFromCp932(std::string_view cp932) { return QString::fromStdString(Cp932ToUtf8Lossy(cp932)); }

std::optional<std::string> Cp932FromText(const QString& text) { return Utf8ToCp932(text.toStdString()); }

}  // namespace zv
