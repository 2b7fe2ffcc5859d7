#pragma once
// The font names stored in the programs' files are Windows Japanese face names
// ("ＭＳ Ｐゴシック", ...). They stay as stored; Qt resolves them to the
// installed IPA fonts through font substitutions.

#include <QFont>
#include <QString>
#include <QStringList>

#include <string_view>

namespace zv {

// The installed families a stored face name stands for, best first; empty for
// a name the table does not know (it is then used as it is).
QStringList JapaneseFontSubstitutes(const QString& storedFamily);

// The Windows face names that settings files carry most, for choosers to
// offer beside the installed families: ＭＳ ゴシック, ＭＳ Ｐゴシック, ＭＳ 明朝,
// ＭＳ Ｐ明朝. They draw with the fonts they are mapped to.
QStringList WindowsJapaneseFaceNames();

// Registers the substitutions for every known Windows Japanese face name.
// Application calls it at start-up.
void MapJapaneseFontNames();

// A stored face name (code page 932 bytes) as the family to give QFont. The
// name itself is kept, so writing the family back stores the same bytes;
// undecodable bytes become U+FFFD.
QString FontFamilyFromStored(std::string_view cp932FaceName);

// The family to draw a stored face with: the face itself where a font of
// that name is installed (under any of its names: a font copied over from
// Windows), else the first installed family of its substitutes, else the
// name as it is. Named by an installed family, a font needs no search for
// fallbacks until a character is missing from it; named by a family that
// is not installed, it costs a sort of every installed font for each script
// of the text (kanji, kana, digits). Waits for the font database to load.
QString DrawnFamily(const QString& storedFamily);

// The font every window of both programs is laid out for: ＭＳ Ｐゴシック,
// 9 points (12 pixels at the 96 dots per inch Qt takes as its base). Slot
// labels with no stored size take its size from their window.
QFont ProgramFont();

}  // namespace zv
