#include "calendar/CalendarState.h"

#include "calendar/MonthGrid.h"
#include "platform/images/BmpReader.h"
#include "platform/images/JpegDecoder.h"
#include "platform/texts/AtomicFile.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Files.h"
#include "schedule/PlanFile.h"
#include "schedule/Slots.h"

namespace zv {
namespace {

// A "directory" under a device file: every path built on it fails to exist,
// to open and to be created, so a base directory that could not be read
// makes the later file accesses fail cleanly instead of using some other folder.
constexpr const char* kUnreadableBaseDir = "/dev/null/";

}  // namespace

TCalendarState::TCalendarState(CalendarControls& controls)
    : Label1State(DesignSlotLabel(1)), Label2State(DesignSlotLabel(2)), controls_(controls) {}

void TCalendarState::FormCreate() {
    ClearPicturesAndLists();
    BaseDir = GetBaseDir();
    AbandonPlanRead();
    PlanRecord = PlanFileRecord();
    loaded_ = false;
    optionsTaken_ = false;
    try {
        LoadData();
    } catch (...) {
        // Stopped before the settings file (an unreadable Plan.txt): the
        // state holds the built-in settings rather than zeros and empty paths.
        if (!optionsTaken_) PresetDefaultOptions();
        throw;
    }
    loaded_ = true;
    ShowDate(SelectedDate);
}

std::string TCalendarState::GetBaseDir() {
    std::string dir = CurrentDirWithSeparator();
    if (dir.empty()) {
        controls_.SetCaption(Sjis("エラー"));
        dir = kUnreadableBaseDir;
    }
    return dir;
}

std::int32_t TCalendarState::FileMissing(const std::string& path) const { return PathExists(path) ? 0 : 1; }

void TCalendarState::LoadData() {
    const std::string planPath = PlanFilePath(BaseDir);
    // A rewrite in place that was killed half-way is finished before anything reads the file.
    TakeBackInterruptedRewrite(planPath);
    bool cutAtNul = false;
    if (FileMissing(planPath) == 0) LoadPlanFile(planPath, PlanList, &cutAtNul);
    PlanRecord.Loaded(planPath, PlanList.Items(), cutAtNul);

    SelectedDate = Today();
    const DateParts today = DecodeDate(SelectedDate);
    SelectedYear = today.Year;
    SelectedMonth = today.Month;
    SelectedDay = today.Day;

    LoadOptions();

    const std::string wallPath = PicturePath(WallFileName);
    WallBitmap = WallpaperIsBitmap(wallPath) ? ReadBmpFile(wallPath) : ReadJpegFile(wallPath);
    PanelBitmap = ReadBmpFile(PicturePath(PanelFileName));

    BufferBitmap.SetSize(WallBitmap.Width(), WallBitmap.Height());
    controls_.SetClientSize(WallBitmap.Width(), WallBitmap.Height());

    CellWidth = PanelBitmap.Width() / 32;
    CellHeight = PanelBitmap.Height() / 3;
    InfoCreated = 0;
}

std::string TCalendarState::PicturePath(const std::string& stored) const {
    const std::string path = PathIgnoringCase(stored);
    if (FileExists(path)) return path;
    // A settings file carried over from Windows names its pictures there
    // ("C:\\...\\Wall.jpg"): the same name in the base folder stands in.
    const std::string lastName = WindowsPathLastName(stored);
    if (!lastName.empty()) {
        const std::string local = PathIgnoringCase(BaseDir + lastName);
        if (FileExists(local)) return local;
    }
    return stored;
}

void TCalendarState::ShowDate(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    BufferBitmap.Draw(0, 0, WallBitmap);
    CollectSlots(PlanList, date + SlotOffset1, date + SlotOffset2, SlotList1, SlotList2);
    SelectedYear = parts.Year;
    SelectedMonth = parts.Month;
    SelectedDay = parts.Day;
    const std::int32_t firstWeekday = FirstWeekday(date);
    const std::int32_t daysInMonth = DaysInMonth(date);
    HolidayNames = NationalHolidays ? NationalHolidaysOfMonth(parts.Year, parts.Month) : MonthHolidayNames{};
    DrawMonth(firstWeekday, daysInMonth, parts.Day);
    controls_.SetCaption(DateCaption(parts));
    controls_.ShowPicture(BufferBitmap);
    ShowFirstSlotText(1);
    ShowFirstSlotText(2);
    // The pointer may now rest on another month's day.
    ShowHolidayHint();
}

void TCalendarState::StepMonth(std::int32_t n) {
    SelectedDate = MonthStepped(SelectedDate, n);
    ShowDate(SelectedDate);
}

void TCalendarState::GoToday() {
    SelectedDate = Today();
    ShowDate(SelectedDate);
}

void TCalendarState::GoToDay(TDateTime day) {
    SelectedDate = day;
    ShowDate(SelectedDate);
}

void TCalendarState::TurnDay(TDateTime from) {
    if (loaded_ && SelectedDate == from) GoToday();
}

void TCalendarState::FormClose() {
    SaveOptions();
    FreeState();
}

void TCalendarState::FreeState() {
    loaded_ = false;
    AbandonPlanRead();
    if (InfoCreated == 1) {
        controls_.FreeAboutWindow();
        InfoCreated = 0;
    }
    ClearPicturesAndLists();
}

void TCalendarState::ClearPicturesAndLists() {
    BufferBitmap = Raster();
    PanelBitmap = Raster();
    WallBitmap = Raster();
    PlanList.Clear();
    SlotList1.Clear();
    SlotList2.Clear();
}

}  // namespace zv
