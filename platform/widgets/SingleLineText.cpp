/*
 * Builds the one-line text in a single pass, moving the cursor back only where a CR LF pair
 * shrinks to one space.
 */
#include "platform/widgets/SingleLineText.h"

namespace zv {

bool IsControlCharacter(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

std::optional<QString> SingleLineText(const QString& text, const QString& kept, int* cursor) {
    QString line;
    line.reserve(text.size());
    QString keepable = kept;
    const qsizetype cursorAt = cursor ? *cursor : 0;
    qsizetype dropped = 0;  // characters dropped before the cursor
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (!IsControlCharacter(c)) {
            line += c;
            continue;
        }
        // Each match uses up one kept character, so a second tab becomes a space when kept holds
        // one. A kept CR leaves its LF to be judged alone.
        if (const qsizetype keptAt = keepable.indexOf(c); keptAt >= 0) {
            keepable.remove(keptAt, 1);
            line += c;
            continue;
        }
        if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') {
            // One break, one space.
            if (at + 1 < cursorAt) ++dropped;
            ++at;
            line += u' ';
        } else if (c == u'\r' || c == u'\n' || c == u'\t') {
            line += u' ';
        } else {
            // The cursor is still unchanged here.
            return std::nullopt;
        }
    }
    // For "a\r\nb" with the cursor at 3, one character was dropped before it, giving 2.
    if (cursor) *cursor = static_cast<int>(cursorAt - dropped);
    return line;
}

}  // namespace zv
