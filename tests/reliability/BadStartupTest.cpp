// A whole start of Korvel's calendar state over a base folder in which one
// file is bad: what the user sees (the exception box's text, or that the
// program starts all the same), how far the start got, and that a start
// stopped while loading allocated nothing of a picture's size.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ReliabilitySupport.h"
#include "calendar/CalendarState.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/NumberText.h"
#include "settings/OptionFile.h"
#include "tests/calendar/FakeControls.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/TestPictures.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;

// The plan row with the day $B18F writes this same number in hexadecimal, so only its notation is
// bad.
constexpr int kToday = 45455;  // 12 June 2024

// How far the start got.
enum class Reached {
    Everything,      // started and showed the month
    NoPictures,      // loading stopped: no sizes, no calendar, no refresh
    NoFirstRefresh,  // everything loaded, the first refresh stopped
};

// The good base folder every row spoils in one way.
struct Scene {
    BaseFolder folder;
    std::string Dir() const { return folder.Dir(); }
    std::string Path(const std::string& name) const { return folder.PathOf(name); }

    // Writes four files that load without error, so that whatever goes wrong in a test comes from
    // the row's own change. The wallpaper's width of 240 returns later as the expected ClientWidth
    // of a start that loaded its pictures.
    Scene() {
        WriteJpeg(Path("Wall.jpg"), 240, 313, 0x336699);
        WriteBmp(Path("Panel.bmp"), NoiseRaster(960, 90, 1));
        WriteOptions([](OptionValues&) {});
        // A plan line holds the day, the lead days and the text, separated by colons. The text is
        // stored in code page 932, hence the conversion.
        WriteLines(Path("Plan.txt"), {IntToStr(kToday) + ":0:" + Sjis("会議") + ":", IntToStr(kToday + 1) + ":2:b:"});
    }
    // Builds a complete settings file from the defaults for this folder. The edit runs last, so it
    // can override the window position set here too.
    void WriteOptions(const std::function<void(OptionValues&)>& edit) const {
        OptionValues values = DefaultOptionValues(Dir());
        values.WindowLeft = 10;
        values.WindowTop = 20;
        edit(values);
        WriteLines(Path(kOptionFileName), WriteOptionLines(values));
    }
    // Replaces one line, counted from 0, after the settings have been turned into text. That way a
    // row can store text such as 15a, which no number field of OptionValues could produce. An
    // index past the last line throws from at().
    void SetOptionLine(std::size_t index, const std::string& line) const {
        std::vector<std::string> lines = WriteOptionLines(DefaultOptionValues(Dir()));
        lines.at(index) = line;
        WriteLines(Path(kOptionFileName), lines);
    }
    // Writing the file is not enough: the settings must name Wall.bmp, or the good Wall.jpg would
    // be loaded and the row would test nothing.
    void UseBmpWallpaper(const std::string& bytes) const {
        WriteBytes(Path("Wall.bmp"), bytes);
        WriteOptions([this](OptionValues& v) { v.WallFileName = Path("Wall.bmp"); });
    }
};

std::string JpegBytes(int width, int height) { return OneColourJpeg(width, height, 0x808080); }

// Overwrites four existing bytes, lowest first, as bitmap headers store numbers: 100000 is
// 0x000186A0 and becomes A0 86 01 00. The string is not extended, so at + 4 must lie within it.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A baseline JPEG whose frame header claims another size.
std::string JpegClaiming(int width, int height) {
    std::string bytes = JpegBytes(64, 48);
    // FF C0 marks the baseline frame header. Two length bytes and one precision byte follow the
    // marker, so the height starts at offset 5 and the width at 7, both high byte first: 60000
    // becomes EA 60. The picture data still belongs to 64 × 48.
    const auto frame = bytes.find("\xFF\xC0");
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width);
    return bytes;
}

// Real pictures too large to show, and a real progressive picture whose
// last scan repeats until the file holds 30,000 scans (about a megabyte).
std::string FlatJpeg(int width, int height) { return EncodeFlatJpeg(width, height, 0x80, {.components = 1}); }

std::string ScanFlood() { return WithScans(EncodeFlatJpeg(240, 313, 0x80, {.progressive = true}), 30000); }

// Run-length coding packs up to 255 equal pixels into two bytes, so a small file can truly hold a
// picture far over the budget.
std::string OneColourRunLengthBmp(int width, int height) { return BuildBmp(OneColourRle8(width, height, 0x336699)); }

// 16384 × 16384 is four times the budget of 8192 × 8192 pixels. The JPEG wallpaper, the bitmap
// wallpaper and the panel sheet must give the same text.
const std::string kTooLarge16384 =
    "画像が大きすぎます (16384 × 16384 ピクセル)。使える画像は 8192 × 8192 ピクセル分までです.";

// One way to spoil the good folder and what must follow from it. The spoil function gets a fresh
// Scene in each test, so rows do not affect one another.
struct Row {
    std::string name;
    std::function<void(const Scene&)> spoil;
    std::string box;  // the exception box's text, "{dir}" for the base folder; empty: none
    Reached reached;
    // A start that stops while loading leaves 0 here, so those rows say so. The row with the too
    // small panel sheet also expects 0, although it starts completely.
    std::int32_t cellWidth = 30;  // after the start
};

std::vector<Row> Rows() {
    const std::string invalid = "ビットマップイメージが不正です.";
    return {
        // ---- wallpaper (Wall.jpg by default, read as JPEG) ----
        {"WallpaperIsText", [](const Scene& s) { WriteBytes(s.Path("Wall.jpg"), "not a picture at all"); },
         "JPEG エラー #53.", Reached::NoPictures, 0},
        {"WallpaperIsABitmapNamedJpg",
         [](const Scene& s) { WriteBytes(s.Path("Wall.jpg"), Bmp24(SolidRaster(8, 8, 0))); }, "JPEG エラー #53.",
         Reached::NoPictures, 0},
        {"WallpaperIsEmpty", [](const Scene& s) { WriteBytes(s.Path("Wall.jpg"), ""); }, "JPEG エラー #42.",
         Reached::NoPictures, 0},
        {"WallpaperFrameOf60000x60000",
         [](const Scene& s) { WriteBytes(s.Path("Wall.jpg"), JpegClaiming(60000, 60000)); }, "JPEG エラー #41.",
         Reached::NoPictures, 0},
        {"WallpaperOf16384x16384", [](const Scene& s) { WriteBytes(s.Path("Wall.jpg"), FlatJpeg(16384, 16384)); },
         kTooLarge16384, Reached::NoPictures, 0},
        {"WallpaperOf8192x8193", [](const Scene& s) { WriteBytes(s.Path("Wall.jpg"), FlatJpeg(8192, 8193)); },
         "画像が大きすぎます (8192 × 8193 ピクセル)。使える画像は 8192 × 8192 ピクセル分までです.", Reached::NoPictures,
         0},
        {"WallpaperOf8KStarts", [](const Scene& s) { WriteBytes(s.Path("Wall.jpg"), FlatJpeg(7680, 4320)); }, "",
         Reached::Everything},
        {"WallpaperWith30000Scans", [](const Scene& s) { WriteBytes(s.Path("Wall.jpg"), ScanFlood()); },
         "JPEG エラー #35.", Reached::NoPictures, 0},
        {"WallpaperCutShortShowsWhatDecodes",
         [](const Scene& s) {
             // A JPEG with its second half missing must still start without a box, unlike the
             // bitmaps cut short below, which are refused.
             const std::string whole = JpegBytes(240, 313);
             WriteBytes(s.Path("Wall.jpg"), whole.substr(0, whole.size() / 2));
         },
         "", Reached::Everything},
        {"WallpaperPngIsReadAsJpeg",
         [](const Scene& s) {
             // The PNG signature and forty zero bytes. The expected error is the one plain text
             // gives, because the content is handed to the JPEG reader whatever the file's
             // extension.
             WriteBytes(s.Path("Wall.png"), std::string("\x89PNG\r\n\x1A\n", 8) + std::string(40, '\0'));
             s.WriteOptions([&](OptionValues& v) { v.WallFileName = s.Path("Wall.png"); });
         },
         "JPEG エラー #53.", Reached::NoPictures, 0},
        {"WallpaperMissing", [](const Scene& s) { fs::remove(s.Path("Wall.jpg")); },
         "ファイル {dir}Wall.jpg は開けません.", Reached::NoPictures, 0},
        {"WallpaperIsAFolder",
         [](const Scene& s) {
             // The file has to go first, since a folder cannot be created under a name that a file
             // still holds.
             fs::remove(s.Path("Wall.jpg"));
             fs::create_directory(s.Path("Wall.jpg"));
         },
         "ファイル {dir}Wall.jpg は開けません.", Reached::NoPictures, 0},
        // ---- bitmap wallpaper (Wall.bmp named in Option.dat) ----
        {"BmpWallpaperHeaderCutShort",
         [](const Scene& s) { s.UseBmpWallpaper(Bmp24(SolidRaster(240, 313, 0)).substr(0, 30)); }, invalid,
         Reached::NoPictures, 0},
        {"BmpWallpaperPixelsCutShort",
         [](const Scene& s) {
             // A line of 240 pixels at three bytes takes 720 bytes, so the missing 1000 bytes are
             // more than one full line.
             const std::string whole = Bmp24(SolidRaster(240, 313, 0));
             s.UseBmpWallpaper(whole.substr(0, whole.size() - 1000));
         },
         invalid, Reached::NoPictures, 0},
        {"BmpWallpaperClaims100000x100000",
         [](const Scene& s) {
             // Offsets 18 and 22 hold the width and height of a bitmap. The file keeps its 16 real
             // pixels while claiming ten thousand million, and must be refused without memory
             // being set aside for them.
             std::string bytes = Bmp24(SolidRaster(4, 4, 0));
             PutU32(bytes, 18, 100000);
             PutU32(bytes, 22, 100000);
             s.UseBmpWallpaper(bytes);
         },
         invalid, Reached::NoPictures, 0},
        {"BmpWallpaperClaimsNegativeWidth",
         [](const Scene& s) {
             std::string bytes = Bmp24(SolidRaster(4, 4, 0));
             // As a signed 32-bit number this is -4, the picture's true width with its sign
             // turned.
             PutU32(bytes, 18, 0xFFFFFFFCu);
             s.UseBmpWallpaper(bytes);
         },
         invalid, Reached::NoPictures, 0},
        {"BmpWallpaperIsAJpeg", [](const Scene& s) { s.UseBmpWallpaper(JpegBytes(16, 16)); }, invalid,
         Reached::NoPictures, 0},
        {"BmpWallpaperRunLength16384x16384",
         [](const Scene& s) { s.UseBmpWallpaper(OneColourRunLengthBmp(16384, 16384)); }, kTooLarge16384,
         Reached::NoPictures, 0},
        // ---- panel sheet ----
        {"PanelSheetMissing", [](const Scene& s) { fs::remove(s.Path("Panel.bmp")); },
         "ファイル {dir}Panel.bmp は開けません.", Reached::NoPictures, 0},
        {"PanelSheetCutShort",
         [](const Scene& s) {
             const std::string whole = ReadBytes(s.Path("Panel.bmp"));
             WriteBytes(s.Path("Panel.bmp"), whole.substr(0, whole.size() / 2));
         },
         invalid, Reached::NoPictures, 0},
        {"PanelSheetIsAJpeg", [](const Scene& s) { WriteBytes(s.Path("Panel.bmp"), JpegBytes(960, 90)); }, invalid,
         Reached::NoPictures, 0},
        {"PanelSheetClaimsAHugeRunLengthPicture",
         [](const Scene& s) {
             // The header claims 30000 × 30000 run-length pixels, but the data is still that of a
             // 4 × 4 picture. The box must therefore call the bitmap invalid; the too-large text
             // is for files that really hold such a picture, as in the next row.
             std::string bytes = Bmp24(SolidRaster(4, 4, 0));
             PutU32(bytes, 18, 30000);
             PutU32(bytes, 22, 30000);
             bytes[28] = 8;         // bits per pixel
             PutU32(bytes, 30, 1);  // RLE8
             WriteBytes(s.Path("Panel.bmp"), bytes);
         },
         invalid, Reached::NoPictures, 0},
        {"PanelSheetRunLength16384x16384",
         [](const Scene& s) { WriteBytes(s.Path("Panel.bmp"), OneColourRunLengthBmp(16384, 16384)); }, kTooLarge16384,
         Reached::NoPictures, 0},
        {"PanelSheetTooSmallLeavesTheBareWallpaper",
         [](const Scene& s) { WriteBmp(s.Path("Panel.bmp"), NoiseRaster(20, 2, 1)); }, "", Reached::Everything, 0},
        // ---- settings ----
        {"SettingsEmpty", [](const Scene& s) { WriteBytes(s.Path(kOptionFileName), ""); },
         "リストのインデックスが範囲を超えています (0)", Reached::NoPictures, 0},
        {"SettingsShort",
         [](const Scene& s) {
             std::vector<std::string> lines = WriteOptionLines(DefaultOptionValues(s.Dir()));
             lines.resize(20);
             WriteLines(s.Path(kOptionFileName), lines);
         },
         "リストのインデックスが範囲を超えています (20)", Reached::NoPictures, 0},
        {"SettingsLong",
         [](const Scene& s) {
             std::vector<std::string> lines = WriteOptionLines(DefaultOptionValues(s.Dir()));
             // Lines beyond those the settings use must be ignored, whatever they contain.
             lines.resize(40, "extra");
             WriteLines(s.Path(kOptionFileName), lines);
         },
         "", Reached::Everything},
        {"SettingsNumberWithLetters", [](const Scene& s) { s.SetOptionLine(11, "15a"); }, "'15a' は整数ではありません.",
         Reached::NoPictures, 0},
        {"SettingsNumberTooBig", [](const Scene& s) { s.SetOptionLine(12, "2147483648"); },
         "'2147483648' は整数ではありません.", Reached::NoPictures, 0},
        {"SettingsFullWidthDigits", [](const Scene& s) { s.SetOptionLine(33, Sjis("３０")); },
         "'３０' は整数ではありません.", Reached::NoPictures, 0},
        {"SettingsBytesOutsideCodePage932", [](const Scene& s) { s.SetOptionLine(7, "\x85\x85"); },
         "'\xEF\xBF\xBD\xEF\xBF\xBD' は整数ではありません.", Reached::NoPictures, 0},
        {"SettingsHexadecimalNumber", [](const Scene& s) { s.SetOptionLine(11, "$F"); }, "", Reached::Everything},
        {"SettingsOneLineOfGarbage",
         [](const Scene& s) { WriteBytes(s.Path(kOptionFileName), std::string(300, '\x9F')); },
         "リストのインデックスが範囲を超えています (1)", Reached::NoPictures, 0},
        {"SettingsNulByteEndsTheFile",
         [](const Scene& s) {
             std::string bytes = JoinLines(WriteOptionLines(DefaultOptionValues(s.Dir())));
             bytes[bytes.find("\r\n0\r\n") + 2] = '\0';  // inside line 1
             WriteBytes(s.Path(kOptionFileName), bytes);
         },
         "リストのインデックスが範囲を超えています (1)", Reached::NoPictures, 0},
        {"SettingsWithLfBreaks",
         [](const Scene& s) {
             std::string bytes;
             // Line feeds alone must separate lines as well as the usual pair of carriage return
             // and line feed.
             for (const std::string& line : WriteOptionLines(DefaultOptionValues(s.Dir()))) bytes += line + "\n";
             WriteBytes(s.Path(kOptionFileName), bytes);
         },
         "", Reached::Everything},
        {"SettingsIsAFolder",
         [](const Scene& s) {
             fs::remove(s.Path(kOptionFileName));
             fs::create_directory(s.Path(kOptionFileName));
         },
         "ファイル {dir}Option.dat は開けません.", Reached::NoPictures, 0},
        // ---- plans: the file loads as it is; the first refresh reads it ----
        {"PlanWithoutColons", [](const Scene& s) { WriteLines(s.Path("Plan.txt"), {IntToStr(kToday)}); },
         "'' は整数ではありません.", Reached::NoFirstRefresh},
        {"PlanOfThePreviousForm", [](const Scene& s) { WriteLines(s.Path("Plan.txt"), {IntToStr(kToday) + ":abc"}); },
         "'abc' は整数ではありません.", Reached::NoFirstRefresh},
        {"PlanDayNotANumber", [](const Scene& s) { WriteLines(s.Path("Plan.txt"), {"4545x:0:a:"}); },
         "'4545x' は整数ではありません.", Reached::NoFirstRefresh},
        {"PlanLeadDaysNotANumber", [](const Scene& s) { WriteLines(s.Path("Plan.txt"), {IntToStr(kToday) + ":x:a:"}); },
         "'x' は整数ではありません.", Reached::NoFirstRefresh},
        {"PlanDayTooBig", [](const Scene& s) { WriteLines(s.Path("Plan.txt"), {"99999999999:0:a:"}); },
         "'99999999999' は整数ではありません.", Reached::NoFirstRefresh},
        {"PlanDayInHexadecimal", [](const Scene& s) { WriteLines(s.Path("Plan.txt"), {"$B18F:0:a:"}); },
         "'$B18F' は浮動小数点数ではありません.", Reached::NoFirstRefresh},
        {"PlanDayOutsideCodePage932", [](const Scene& s) { WriteLines(s.Path("Plan.txt"), {"\x85:0:a:"}); },
         "'\xEF\xBF\xBD' は整数ではありません.", Reached::NoFirstRefresh},
        {"PlanTextOutsideCodePage932",
         [](const Scene& s) { WriteLines(s.Path("Plan.txt"), {IntToStr(kToday) + ":0:\x85\x85:"}); }, "",
         Reached::Everything},
        {"PlanWithBlankLines",
         [](const Scene& s) {
             // Empty lines are passed over. A line with only a day is different: its missing
             // second field is read as a number and stops the refresh, as PlanWithoutColons
             // expects.
             WriteLines(s.Path("Plan.txt"), {"", IntToStr(kToday) + ":0:a:", ""});
         },
         "", Reached::Everything},
        {"PlanNulByteEndsTheFile",
         [](const Scene& s) {
             // The text behind the zero byte would fail as a plan line, so a start without a box
             // shows that it was not read. The byte is built with a count because a "\0" literal
             // would add nothing.
             WriteBytes(s.Path("Plan.txt"), IntToStr(kToday) + ":0:a:\r\n" + std::string(1, '\0') + "garbage:::\r\n");
         },
         "", Reached::Everything},
        {"PlanIsAFolder",
         [](const Scene& s) {
             fs::remove(s.Path("Plan.txt"));
             fs::create_directory(s.Path("Plan.txt"));
         },
         "ファイル {dir}Plan.txt は開けません.", Reached::NoPictures, 0},
    };
}

// Fills in the folder, which differs from run to run. Only the first {dir} is replaced, 5 being
// its length, and text without one comes back unchanged.
std::string WithDir(std::string text, const std::string& dir) {
    const auto at = text.find("{dir}");
    if (at != std::string::npos) text.replace(at, 5, dir);
    return text;
}

bool Logged(const FakeControls& controls, const std::string& prefix) {
    // rfind with position 0 can match only at the very start, so a prefix found further inside an
    // entry does not count.
    for (const std::string& entry : controls.Log)
        if (entry.rfind(prefix, 0) == 0) return true;
    return false;
}

// The growth of this process's peak resident memory over a stretch of work:
// writing "5" to clear_refs sets the kernel's high-water mark (VmHWM) back
// to the present size. Where that is not allowed, nothing is measured.
class PeakMemoryGrowth {
public:
    PeakMemoryGrowth() {
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = Field("VmRSS:");
        // After a successful reset the peak lies close to the present size. If the reset was
        // refused, an earlier test's peak may still stand far above it, and a later growth would
        // be hidden or misread. A start of 0 means the status file could not be read.
        measured_ = start_ > 0 && Field("VmHWM:") - start_ < kSlack;
    }
    bool Measured() const { return measured_; }
    // The peak does not fall when memory is freed, so a large buffer that was allocated, touched
    // and released within the stretch still counts.
    std::int64_t Bytes() const { return Field("VmHWM:") - start_; }

    // Far below the 256 MiB of the smallest picture over the budget.
    static constexpr std::int64_t kSlack = std::int64_t{64} << 20;

private:
    // Walks the status file line by line, comparing the first word and dropping the rest of lines
    // that do not match. The value is given in kibibytes, so 2048 becomes 2097152 bytes. A missing
    // file or field gives 0.
    static std::int64_t Field(const std::string& name) {
        std::ifstream status("/proc/self/status");
        std::string key;
        while (status >> key) {
            if (key == name) {
                std::int64_t kib = 0;
                status >> kib;
                return kib * 1024;
            }
            status.ignore(4096, '\n');
        }
        return 0;
    }
    std::int64_t start_ = 0;
    bool measured_ = false;
};

using BadFileAtStart = PinnedTodayTest<Row, kToday>;

TEST_P(BadFileAtStart, ShowsItsErrorAndStartsAsFarAsItCan) {
    const Row& row = GetParam();
    // The folder must be complete, then spoiled, before FormCreate reads it. The controls are
    // declared before the state so that they are destroyed after it.
    Scene scene;
    row.spoil(scene);
    FakeControls controls;
    TCalendarState state(controls);

    std::string box;
    // Measuring starts only now, so building the large pictures for the row does not count as
    // memory used by the start.
    const PeakMemoryGrowth memory;
    // Only PlatformError becomes box text; another kind of exception escapes and fails the test.
    // Without an exception the box stays empty, which is what rows that start completely expect.
    try {
        state.FormCreate();
    } catch (const PlatformError& error) {
        box = ExceptionBoxText(error.Message());
    }
    // Taken at once, before the checks and the later refresh can raise the peak.
    const std::int64_t grown = memory.Bytes();
    EXPECT_EQ(box, WithDir(row.box, scene.Dir()));

    EXPECT_EQ(state.CellWidth, row.cellWidth);
    switch (row.reached) {
        case Reached::Everything:
            // The caption is held in code page 932 and is converted to compare with the UTF-8
            // literal.
            EXPECT_EQ(Cp932ToUtf8Lossy(controls.Caption), "2024年6月12日");
            EXPECT_FALSE(controls.Picture.Empty());
            break;
        case Reached::NoPictures:
            // Refused from its headers, never after its pixels were allocated.
            if (memory.Measured()) {
                // A picture over the budget would need at least four times this slack at four
                // bytes per pixel, so even one such buffer would show.
                EXPECT_LT(grown, PeakMemoryGrowth::kSlack);
            }
            EXPECT_EQ(controls.ClientWidth, 0);
            EXPECT_TRUE(state.BufferBitmap.Empty());
            EXPECT_FALSE(Logged(controls, "caption"));
            EXPECT_FALSE(Logged(controls, "picture"));
            break;
        case Reached::NoFirstRefresh:
            // The wallpaper was loaded and gave the window its width, but the bad plan line
            // stopped the refresh before caption and picture were set.
            EXPECT_EQ(controls.ClientWidth, 240);
            EXPECT_FALSE(Logged(controls, "caption"));
            EXPECT_FALSE(Logged(controls, "picture"));
            break;
    }

    // Whatever the start met, the program goes on: the menu's refresh and
    // the close (which saves the settings) do not crash. A bad plan line
    // stops every refresh until it is gone; the close still saves.
    try {
        state.N2Click();
    } catch (const PlatformError&) {
    }
    // Clears away whatever stands under the settings' name, including the folder one row puts
    // there. The lines counted below can then only come from the save in FormClose.
    fs::remove_all(scene.Path(kOptionFileName));
    state.FormClose();
    EXPECT_EQ(ReadLineFile(scene.Path(kOptionFileName)).size(), 34u);
}

// Rows() is turned into one test per row, so a new kind of bad file needs only a new row with its
// own name.
INSTANTIATE_TEST_SUITE_P(Reliability, BadFileAtStart, ::testing::ValuesIn(Rows()), RowName{});

}  // namespace
}  // namespace zv::test
