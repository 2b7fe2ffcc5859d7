#include "services/AnnouncedPlans.h"

#include <QByteArray>
#include <QCryptographicHash>

#include "platform/texts/AtomicFile.h"
#include "platform/texts/Files.h"
#include "services/XdgFolders.h"

namespace zv {
namespace {

std::string DayLine(TDateTime today) { return "day " + std::to_string(static_cast<long long>(today)); }

// One plan line per line, in hexadecimal: plan texts are code page 932 bytes
// and may hold anything but a line break.
std::string Hex(const std::string& bytes) { return QByteArray(bytes.data(), bytes.size()).toHex().toStdString(); }
std::string Unhex(std::string_view text) {
    return QByteArray::fromHex(QByteArray(text.data(), static_cast<qsizetype>(text.size()))).toStdString();
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

AnnouncedPlans::AnnouncedPlans(const std::string& folder) : folder_(folder) {
    const QByteArray key =
        QCryptographicHash::hash(QByteArray(folder.data(), folder.size()), QCryptographicHash::Sha256).toHex().left(16);
    path_ = XdgFolder("XDG_STATE_HOME", ".local/state") + "/zelvanto/announced-" + key.toStdString();
}

std::vector<std::string> AnnouncedPlans::On(TDateTime today) const {
    std::vector<std::string> plans;
    std::string text;
    try {
        text = ReadWholeFile(path_);
    } catch (const std::exception&) {
        return plans;  // nothing announced yet, or a memory that cannot be read
    }
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty() || lines[0] != DayLine(today)) return plans;
    // The second line names the folder for a person reading the file.
    for (std::size_t i = 2; i < lines.size(); ++i) plans.push_back(Unhex(lines[i]));
    return plans;
}

void AnnouncedPlans::Add(TDateTime today, const std::vector<std::string>& lines) {
    std::vector<std::string> all = On(today);
    all.insert(all.end(), lines.begin(), lines.end());
    std::string text = DayLine(today) + "\n" + "folder " + Hex(folder_) + "\n";
    for (const std::string& line : all) text += Hex(line) + "\n";
    try {
        MakeFolders(path_.substr(0, path_.rfind('/')), 0700);
        SaveFileAtomically(path_, text);
    } catch (const std::exception&) {
        // Only the memory is lost.
    }
}

}  // namespace zv
