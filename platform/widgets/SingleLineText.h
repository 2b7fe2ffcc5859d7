#pragma once
// One-line texts at the edge of an edit: what a paste or a drop brings may
// hold line breaks and other control characters, which a one-line stored text
// (a plan line, a settings line) cannot hold.

#include <QString>

#include <optional>

namespace zv {

// Control characters: below U+0020, and U+007F.
bool IsControlCharacter(QChar c);

// text as one line: each line break (CR LF, CR or LF) and each tab becomes one
// space; nullopt when another control character is left. The control
// characters in kept, as many of each as it holds, stay as they are: a stored
// text shown for editing keeps its own. cursor, when given, is a position in
// text and is moved to the same place in the result.
std::optional<QString> SingleLineText(const QString& text, const QString& kept = {}, int* cursor = nullptr);

}  // namespace zv
