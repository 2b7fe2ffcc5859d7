// The wallpaper decoded ahead of the window: taken only while it is what
// the window would read itself.
#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>
#include <fstream>

#include "CalendarFixture.h"
#include "calendar/WallpaperPreload.h"
#include "platform/images/BmpReader.h"
#include "platform/texts/Errors.h"
#include "tests/support/ErrorMessage.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

bool AnotherProcessor() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1;
}

class WallpaperPreloadTest : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        if (!AnotherProcessor()) GTEST_SKIP() << "one processor: nothing is decoded ahead";
        WriteBmp(folder.PathOf("Panel.bmp"), NoiseRaster(960, 90, 1));
        WriteBmp(folder.PathOf("Wall.bmp"), SolidRaster(240, 313, 0x204060));
        WriteOptions(folder.PathOf("Wall.bmp"));
    }
    void WriteOptions(const std::string& wall) const {
        OptionValues values = DefaultOptionValues(folder.Dir());
        values.WallFileName = wall;
        WriteOptionFile(folder.PathOf(kOptionFileName), values);
    }
    // A corner the calendar's cells leave to the wallpaper.
    std::uint32_t ShownColour() const {
        const Raster& shown = state.BufferBitmap;
        return shown.Row(shown.Height() - 1)[shown.Width() - 1] & 0xFFFFFFu;
    }
};

TEST_F(WallpaperPreloadTest, AnUnchangedFileIsTakenOnce) {
    WallpaperPreload preload(folder.Dir());
    preload.Wait();
    const std::optional<Raster> ahead = TakePreloadedWallpaper(folder.PathOf("Wall.bmp"));
    ASSERT_TRUE(ahead.has_value());
    const Raster read = ReadBmpFile(folder.PathOf("Wall.bmp"));
    ASSERT_EQ(ahead->Width(), read.Width());
    ASSERT_EQ(ahead->Height(), read.Height());
    EXPECT_TRUE(std::equal(ahead->Row(0), ahead->Row(0) + read.Width() * read.Height(), read.Row(0)));
    EXPECT_FALSE(TakePreloadedWallpaper(folder.PathOf("Wall.bmp")).has_value());
}

TEST_F(WallpaperPreloadTest, TheWindowTakesItAndShowsIt) {
    WallpaperPreload preload(folder.Dir());
    state.FormCreate();
    EXPECT_EQ(ShownColour(), 0x204060u);
    EXPECT_EQ(state.WallWidth, 240);
    // Taken by the start: nothing is left for a later one.
    EXPECT_FALSE(TakePreloadedWallpaper(folder.PathOf("Wall.bmp")).has_value());
}

// Changed after it was decoded: in place (same name, same size), or by a
// new file renamed over it.
TEST_F(WallpaperPreloadTest, AFileChangedSinceIsReadAgain) {
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed over" : "rewritten in place");
        WriteBmp(folder.PathOf("Wall.bmp"), SolidRaster(240, 313, 0x204060));
        WallpaperPreload preload(folder.Dir());
        preload.Wait();
        if (renamed) {
            WriteBmp(folder.PathOf("New.bmp"), SolidRaster(240, 313, 0x806040));
            fs::rename(folder.PathOf("New.bmp"), folder.PathOf("Wall.bmp"));
        } else {
            WriteBmp(folder.PathOf("Wall.bmp"), SolidRaster(240, 313, 0x806040));
        }
        state.FormCreate();
        EXPECT_EQ(ShownColour(), 0x806040u);
    }
}

TEST_F(WallpaperPreloadTest, SettingsNamingAnotherPictureSinceAreFollowed) {
    WallpaperPreload preload(folder.Dir());
    preload.Wait();
    WriteBmp(folder.PathOf("Other.bmp"), SolidRaster(250, 320, 0x00FF00));
    WriteOptions(folder.PathOf("Other.bmp"));
    state.FormCreate();
    EXPECT_EQ(ShownColour(), 0x00FF00u);
    EXPECT_EQ(state.WallWidth, 250);
}

// Trouble ahead is forgotten: the start meets it itself and says so as it
// always did.
TEST_F(WallpaperPreloadTest, AnUnreadableWallpaperGivesTheStartsOwnError) {
    const std::string wall = folder.PathOf("Wall.jpg");
    std::ofstream(wall, std::ios::binary) << "not a picture";
    WriteOptions(wall);
    WallpaperPreload preload(folder.Dir());
    preload.Wait();
    EXPECT_FALSE(TakePreloadedWallpaper(wall).has_value());
    const std::string ahead = MessageOf<JpegError>([&] { state.FormCreate(); });
    fs::remove(wall);
    EXPECT_EQ(MessageOf<FileOpenError>([&] { state.FormCreate(); }), "ファイル " + wall + " は開けません");
    EXPECT_FALSE(ahead.empty());
}

// A start that stops before the wallpaper (its plan file cannot be read)
// lets the picture go: the box with the error may stay up a long while.
TEST_F(WallpaperPreloadTest, AStartThatStopsEarlyLetsThePictureGo) {
    WallpaperPreload preload(folder.Dir());
    fs::create_directory(folder.PathOf("Plan.txt"));
    EXPECT_THROW(state.FormCreate(), FileOpenError);
    EXPECT_FALSE(TakePreloadedWallpaper(folder.PathOf("Wall.bmp")).has_value());
}

// With one processor to run on, nothing is decoded ahead and the window
// reads the picture itself.
TEST(WallpaperPreloadOneProcessorTest, TheWindowReadsThePictureItself) {
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    const int here = sched_getcpu();
    ASSERT_GE(here, 0);
    CPU_SET(here, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    {
        SetTodayForTesting([] { return EncodeDate(2024, 6, 12); });
        BaseFolder folder;
        WriteBmp(folder.PathOf("Panel.bmp"), NoiseRaster(960, 90, 1));
        WriteBmp(folder.PathOf("Wall.bmp"), SolidRaster(240, 313, 0x204060));
        OptionValues values = DefaultOptionValues(folder.Dir());
        values.WallFileName = folder.PathOf("Wall.bmp");
        WriteOptionFile(folder.PathOf(kOptionFileName), values);
        WallpaperPreload preload(folder.Dir());
        preload.Wait();
        EXPECT_FALSE(TakePreloadedWallpaper(folder.PathOf("Wall.bmp")).has_value());
        FakeControls controls;
        TCalendarState state{controls};
        state.FormCreate();
        EXPECT_EQ(state.WallWidth, 240);
        SetTodayForTesting(nullptr);
    }
    EXPECT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

}  // namespace
}  // namespace zv::test
