#pragma once
// The wallpaper decoded ahead of the window. Korvel reaches the window
// system (some milliseconds) before its window reads Option.dat and decodes
// the wallpaper (about as long again at 1920 x 1080); begun first, on
// another processor, the decode is done by the time the window needs it.
// The window takes the picture only if Option.dat still names the same file
// and the file is unchanged since it was decoded. Whatever goes wrong ahead
// is forgotten: the window then reads the file itself and reports what it
// finds, as it would have without the preload.

#include <optional>
#include <string>
#include <thread>

#include "platform/images/Raster.h"
#include "platform/texts/Files.h"

namespace zv {

// The file a picture name from Option.dat stands for in baseDir: the name
// itself under any letter case where that file exists, else a Windows
// path's last name in baseDir where that exists, else the name as stored.
std::string ResolvePicturePath(const std::string& baseDir, const std::string& stored);

// The wallpaper at path as the start reads it: a bitmap by its name, else
// a JPEG (the readers' errors as they are).
Raster ReadWallpaper(const std::string& path);

// While it lives, the wallpaper that Option.dat in baseDir names (the
// built-in Wall.jpg where there is none) is decoded on another processor
// and waits for TakePreloadedWallpaper. One at a time; going, it waits for
// the decode to end.
class WallpaperPreload {
public:
    explicit WallpaperPreload(const std::string& baseDir);
    ~WallpaperPreload();
    WallpaperPreload(const WallpaperPreload&) = delete;
    WallpaperPreload& operator=(const WallpaperPreload&) = delete;
    // Until the decode has ended (done or given up).
    void Wait();

private:
    friend std::optional<Raster> TakePreloadedWallpaper(const std::string& path);
    friend void ForgetPreloadedWallpaper();

    std::thread decode_;
    // Set by the decode; read once it has ended.
    std::string path_;
    FileStamp stamp_;
    std::optional<Raster> picture_;
};

// The picture decoded ahead when it is the one of the file at path and that
// file is unchanged since; nothing otherwise. Waits for the decode to end.
// Handed out once: a later start reads the file.
std::optional<Raster> TakePreloadedWallpaper(const std::string& path);
// Lets a picture decoded ahead go untaken (a start that stopped before it).
void ForgetPreloadedWallpaper();

}  // namespace zv
