#include "services/DesktopOptions.h"

#include <QFile>
#include <QSettings>

namespace zv {
namespace {

QString IniPath(const std::string& baseDir) { return QFile::decodeName(DesktopOptionsPath(baseDir).c_str()); }

}  // namespace

std::string DesktopOptionsPath(const std::string& baseDir) { return baseDir + "Korvel.ini"; }

DesktopOptions LoadDesktopOptions(const std::string& baseDir) {
    // Qt 6 reads and writes INI files as UTF-8.
    QSettings ini(IniPath(baseDir), QSettings::IniFormat);
    DesktopOptions options;
    ini.beginGroup(QStringLiteral("Desktop"));
    options.Reminders = ini.value(QStringLiteral("Reminders"), options.Reminders).toBool();
    options.StartAtLogin = ini.value(QStringLiteral("StartAtLogin"), options.StartAtLogin).toBool();
    options.Pinned = ini.value(QStringLiteral("Pinned"), options.Pinned).toBool();
    return options;
}

void SaveDesktopOptions(const std::string& baseDir, const DesktopOptions& options) {
    QSettings ini(IniPath(baseDir), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Desktop"));
    ini.setValue(QStringLiteral("Reminders"), options.Reminders);
    ini.setValue(QStringLiteral("StartAtLogin"), options.StartAtLogin);
    ini.setValue(QStringLiteral("Pinned"), options.Pinned);
    ini.endGroup();
    ini.sync();
}

}  // namespace zv
