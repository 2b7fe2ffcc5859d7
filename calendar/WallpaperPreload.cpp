#include "calendar/WallpaperPreload.h"

#include <locale.h>

#include <utility>

#include "calendar/MonthGrid.h"
#include "platform/images/BmpReader.h"
#include "platform/images/JpegDecoder.h"
#include "platform/texts/ThreadBeside.h"
#include "settings/OptionFile.h"

namespace zv {
namespace {

WallpaperPreload* current = nullptr;

// The calling thread's own locale while it lives: Qt sets the process's
// while the decode runs.
class ThreadLocale {
public:
    ThreadLocale() : own_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (own_ != static_cast<locale_t>(nullptr)) uselocale(own_);
    }
    ~ThreadLocale() {
        if (own_ == static_cast<locale_t>(nullptr)) return;
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(own_);
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

private:
    locale_t own_;
};

}  // namespace

Raster ReadWallpaper(const std::string& path) {
    return WallpaperIsBitmap(path) ? ReadBmpFile(path) : ReadJpegFile(path);
}

std::string ResolvePicturePath(const std::string& baseDir, const std::string& stored) {
    const std::string path = PathIgnoringCase(stored);
    if (FileExists(path)) return path;
    // A settings file carried over from Windows names its pictures there
    // ("C:\\...\\Wall.jpg"): the same name in the base folder stands in.
    const std::string lastName = WindowsPathLastName(stored);
    if (!lastName.empty()) {
        const std::string local = PathIgnoringCase(baseDir + lastName);
        if (FileExists(local)) return local;
    }
    return stored;
}

WallpaperPreload::WallpaperPreload(const std::string& baseDir) {
    if (current != nullptr) return;
    current = this;
    decode_ = StartBeside([this, baseDir] {
        const ThreadLocale locale;
        try {
            OptionValues values = DefaultOptionValues(baseDir);
            const std::string options = PathIgnoringCase(baseDir + kOptionFileName);
            if (PathExists(options)) ReadOptionFile(options, values);
            std::string path = ResolvePicturePath(baseDir, values.WallFileName);
            const FileStamp before = StampOf(path);
            Raster picture = ReadWallpaper(path);
            if (!before.exists || StampOf(path) != before) return;  // changed while it was read
            path_ = std::move(path);
            stamp_ = before;
            picture_ = std::move(picture);
        } catch (...) {
            // The window's own read meets the same trouble and reports it.
        }
    });
}

WallpaperPreload::~WallpaperPreload() {
    Wait();
    if (current == this) current = nullptr;
}

void WallpaperPreload::Wait() {
    if (decode_.joinable()) decode_.join();
}

void ForgetPreloadedWallpaper() {
    if (current == nullptr) return;
    current->Wait();
    current->picture_.reset();
}

std::optional<Raster> TakePreloadedWallpaper(const std::string& path) {
    if (current == nullptr) return std::nullopt;
    WallpaperPreload& preload = *current;
    preload.Wait();
    std::optional<Raster> picture = std::move(preload.picture_);
    preload.picture_.reset();
    if (!picture || preload.path_ != path || StampOf(path) != preload.stamp_) return std::nullopt;
    return picture;
}

}  // namespace zv
