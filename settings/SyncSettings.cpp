#include "settings/SyncSettings.h"

#include <QFile>
#include <QSettings>

#include <algorithm>

namespace zv {
namespace {

QString IniPath(const std::string& baseDir) {
    return QFile::decodeName(QByteArray::fromStdString(baseDir + kKorvelIniName));
}

}  // namespace

SyncSettings ReadSyncSettings(const std::string& baseDir) {
    QSettings ini(IniPath(baseDir), QSettings::IniFormat);
    SyncSettings settings;
    ini.beginGroup("Sync");
    settings.Url = ini.value("Url").toString().trimmed();
    settings.User = ini.value("User").toString();
    settings.Calendar = ini.value("Calendar").toString();
    bool number = false;
    const int interval = ini.value("IntervalSeconds").toInt(&number);
    if (number) settings.IntervalSeconds = std::max(interval, SyncSettings::kMinInterval);
    settings.PlainHttpAllowed = ini.value("PlainHttpAllowed", false).toBool();
    return settings;
}

void WriteSyncSettings(const std::string& baseDir, const SyncSettings& settings) {
    QSettings ini(IniPath(baseDir), QSettings::IniFormat);
    ini.beginGroup("Sync");
    ini.setValue("Url", settings.Url.trimmed());
    ini.setValue("User", settings.User);
    ini.setValue("Calendar", settings.Calendar);
    ini.setValue("IntervalSeconds", std::max(settings.IntervalSeconds, SyncSettings::kMinInterval));
    if (settings.PlainHttpAllowed) {
        ini.setValue("PlainHttpAllowed", true);
    } else {
        ini.remove("PlainHttpAllowed");
    }
    ini.endGroup();
    ini.sync();
}

}  // namespace zv
