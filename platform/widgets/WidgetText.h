#pragma once
// Stored texts (code page 932 bytes) at the edge of a widget.

#include <QFile>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// For showing: undecodable bytes become U+FFFD.
QString TextFromCp932(std::string_view cp932);

// For storing what a widget holds: nullopt when a character has no place in
// code page 932, so the caller can refuse it instead of storing a stand-in.
std::optional<std::string> Cp932FromText(const QString& text);

inline QString TextFromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A path (the file system's own bytes) for showing.
inline QString TextFromPath(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

}  // namespace zv
