#include "tools/samplemaker/SampleFolder.h"

#include "tools/samplemaker/BmpFile.h"
#include "tools/samplemaker/HelpText.h"
#include "tools/samplemaker/PanelSheet.h"
#include "tools/samplemaker/SamplePlans.h"
#include "tools/samplemaker/Wallpaper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace zv {
namespace {

[[noreturn]] void Fail(const QString& path, const QString& why) {
    throw std::runtime_error(QString("%1: %2").arg(path, why).toStdString());
}

// Atomic replace: readers see the old file or the new one, never a part.
void WriteReplacing(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) Fail(path, file.errorString());
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        Fail(path, file.errorString());
    }
    if (!file.commit()) Fail(path, file.errorString());
}

// Puts a complete file in place only if there is none of that name. The hard
// link fails when the name exists, so a file that appears meanwhile (the
// program saving its plans) is never replaced either. Returns false when the
// file was already there.
bool WriteIfAbsent(const QString& path, const std::function<std::string()>& make) {
    if (QFile::exists(path)) return false;
    const std::string bytes = make();
    QTemporaryFile temp(path + ".XXXXXX");
    if (!temp.open()) Fail(path, temp.errorString());
    // A temporary file is private to its owner; the finished one gets the
    // permissions of any new file.
    const mode_t blocked = ::umask(0);
    ::umask(blocked);
    if (::fchmod(temp.handle(), 0666 & ~blocked) != 0) Fail(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (temp.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !temp.flush() || ::fsync(temp.handle()) != 0) {
        Fail(path, temp.errorString());
    }
    if (::link(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) == 0) {
        return true;
    }
    if (errno == EEXIST) return false;
    Fail(path, QString::fromLocal8Bit(std::strerror(errno)));
}

std::string EncodeJpeg(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", 90)) throw std::runtime_error("this Qt cannot write JPEG files");
    return bytes.toStdString();
}

std::string EncodePlans() {
    std::string text;
    for (const std::string& line : SamplePlanLines(TodayDayNumber())) text += line + "\r\n";
    return text;
}

struct SampleFile {
    const char* name;
    std::function<std::string()> make;
};

}  // namespace

SampleReport MakeSampleFolder(const QString& folder, const SampleOptions& options) {
    if (!QDir().mkpath(folder)) Fail(folder, "cannot create the folder");
    const QDir dir(folder);
    SampleReport report;

    const SampleFile replaceable[] = {
        {"Panel.bmp", [] { return EncodeBmp24(DrawPanelSheet()); }},
        {"Wall.jpg", [] { return EncodeJpeg(DrawWallpaper()); }},
        {"Help.TXT", [] { return HelpTextCp932(); }},
    };
    for (const SampleFile& file : replaceable) {
        const QString path = dir.filePath(file.name);
        if (options.force) {
            WriteReplacing(path, file.make());
            report.written.push_back(file.name);
        } else if (WriteIfAbsent(path, file.make)) {
            report.written.push_back(file.name);
        } else {
            report.kept.push_back(file.name);
        }
    }

    if (options.plans) {
        if (WriteIfAbsent(dir.filePath("Plan.txt"), EncodePlans)) {
            report.written.push_back("Plan.txt");
        } else {
            report.kept.push_back("Plan.txt");
        }
    }
    return report;
}

}  // namespace zv
