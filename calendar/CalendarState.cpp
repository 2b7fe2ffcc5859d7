#include "calendar/CalendarState.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "calendar/MonthGrid.h"
#include "calendar/WallpaperPreload.h"
#include "platform/images/BmpReader.h"
#include "platform/texts/AtomicFile.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "schedule/PlanFile.h"
#include "schedule/Slots.h"

namespace zv {

// ---- the state, its start and its end ----

namespace {

// A "directory" under a device file: every path built on it fails to exist,
// to open and to be created, so a base directory that could not be read
// makes the later file accesses fail cleanly instead of using some other folder.
constexpr const char* kUnreadableBaseDir = "/dev/null/";

// From this size on (some 170,000 lines) Plan.txt's lines are made on a
// thread while the first picture is drawn and shown: at a million lines
// making them takes several times the rest of the start-up.
constexpr std::size_t kSplitAsideBytes = std::size_t{4} << 20;

}  // namespace

TCalendarState::TCalendarState(CalendarControls& controls)
    : Label1State(DesignSlotLabel(1)), Label2State(DesignSlotLabel(2)), controls_(controls) {}

void TCalendarState::FormCreate() {
    ClearPicturesAndLists();
    BaseDir = GetBaseDir();
    AbandonPlanRead();
    TakeSplitPlans();
    PlanRecord = PlanFileRecord();
    loaded_ = false;
    optionsTaken_ = false;
    try {
        LoadData();
    } catch (...) {
        // Stopped before the settings file (an unreadable Plan.txt): the
        // state holds the built-in settings rather than zeros and empty paths.
        if (!optionsTaken_) PresetDefaultOptions();
        // The box that shows the error may stay up a long while.
        ForgetPreloadedWallpaper();
        throw;
    }
    loaded_ = true;
    ShowDate(SelectedDate);
    // Not before: the threads would compete with the first refresh's.
    if (!planText_.empty())
        planSplit_ = std::async(std::launch::async, [text = planText_] { return SplitLines(text); });
}

StringList& TCalendarState::Plans() {
    TakeSplitPlans();
    return planList_;
}

const StringList& TCalendarState::Plans() const {
    TakeSplitPlans();
    return planList_;
}

void TCalendarState::TakeSplitPlans() const {
    if (planSplit_.valid())
        planList_.Items() = planSplit_.get();
    else if (!planText_.empty())
        planList_.Items() = SplitLines(planText_);  // the start-up stopped before its split began
    planText_ = {};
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
    const std::string_view planText = PlanRecord.LoadText(planPath);
    planList_.Clear();
    planText_ = {};
    if (planText.size() < kSplitAsideBytes)
        planList_.Items() = SplitLines(planText);
    else
        planText_ = planText;  // made into lines once the first refresh is done (FormCreate)

    SelectedDate = Today();
    const DateParts today = DecodeDate(SelectedDate);
    SelectedYear = today.Year;
    SelectedMonth = today.Month;
    SelectedDay = today.Day;

    LoadOptions();

    const std::string wallPath = PicturePath(WallFileName);
    std::optional<Raster> ahead = TakePreloadedWallpaper(wallPath);
    Raster wall = ahead ? std::move(*ahead) : ReadWallpaper(wallPath);
    WallWidth = wall.Width();
    WallHeight = wall.Height();
    PanelBitmap = ReadBmpFile(PicturePath(PanelFileName));

    SetWallpaper(std::move(wall));
    controls_.SetClientSize(WallWidth, WallHeight);

    CellWidth = PanelBitmap.Width() / 32;
    CellHeight = PanelBitmap.Height() / 3;
    InfoCreated = 0;
}

std::string TCalendarState::PicturePath(const std::string& stored) const { return ResolvePicturePath(BaseDir, stored); }

void TCalendarState::ShowDate(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    // The slots first: the window shows the picture from BufferBitmap's own
    // memory, so a bad plan line must stop the refresh before it is touched.
    if (planSplit_.valid() && planSplit_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        TakeSplitPlans();
    if (!planText_.empty())
        CollectSlotsOfText(planText_, date + SlotOffset1, date + SlotOffset2, SlotList1, SlotList2);
    else
        CollectSlots(planList_, date + SlotOffset1, date + SlotOffset2, SlotList1, SlotList2);
    RestoreWallpaper();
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
    TakeSplitPlans();
    if (InfoCreated == 1) {
        controls_.FreeAboutWindow();
        InfoCreated = 0;
    }
    ClearPicturesAndLists();
}

void TCalendarState::ClearPicturesAndLists() {
    BufferBitmap = Raster();
    PanelBitmap = Raster();
    WallUnderMonth = Raster();
    MonthArea = Rect{};
    WallWidth = WallHeight = 0;
    Plans().Clear();
    SlotList1.Clear();
    SlotList2.Clear();
}

// ---- the settings: Option.dat, Korvel.ini and what the settings dialog hands back ----

namespace {

void CopyStored(const LabelOptions& from, LabelOptions& to) { to = from; }

}  // namespace

std::string TCalendarState::OptionFilePath() const { return PathIgnoringCase(BaseDir + kOptionFileName); }

void TCalendarState::LoadOptions() {
    const std::string path = OptionFilePath();
    TakeBackInterruptedRewrite(path);
    // Defaults first: a file that ends early or holds a bad number would
    // otherwise leave zeros and empty paths behind, which the next save
    // writes over the user's file (KeepDays 0 purges every past plan).
    OptionValues values = DefaultOptionValues(BaseDir);
    wallLineAtStart_ = values.WallFileName;
    panelLineAtStart_ = values.PanelFileName;
    optionsTaken_ = true;
    if (FileMissing(path) != 0) {
        optionsSettled_ = true;
        AdoptOptions(values);
        return;
    }

    try {
        const FileStamp stamp = StampOf(path);
        const std::vector<std::string> lines = ReadLineFile(path);
        optionsSettled_ = true;
        optionLines_ = lines;
        optionStamp_ = stamp;
        ReadOptionLines(lines, values);
    } catch (...) {
        AdoptOptions(values);  // the defaults and what was read before the failure
        throw;
    }
    AdoptOptions(values);
    wallLineAtStart_ = WallFileName;
    panelLineAtStart_ = PanelFileName;
}

void TCalendarState::SaveOptions() {
    const std::string path = OptionFilePath();
    if (!optionsSettled_ && FileMissing(path) == 0) return;
    OptionValues values = CurrentOptions();
    values.WallFileName = StorablePicturePath(WallFileName, wallLineAtStart_);
    values.PanelFileName = StorablePicturePath(PanelFileName, panelLineAtStart_);
    const std::vector<std::string> mine = WriteOptionLines(values);
    // A compare-and-swap, line by line: a line this Korvel changed since it
    // last read or wrote the file is written; any other line keeps what the
    // file holds now, so a change another program made meanwhile stays.
    constexpr int kAttempts = 20;
    for (int attempt = 1;; ++attempt) {
        const FileStamp now = StampOf(path);
        std::vector<std::string> merged = mine;
        if (optionStamp_ && now.exists && now != *optionStamp_) {
            std::vector<std::string> disk;
            try {
                disk = ReadLineFile(path);
            } catch (const FileOpenError&) {
                // Not readable: the save itself gives the error it always gave.
            }
            if (StampOf(path) != now) {
                if (attempt == kAttempts) throw StreamWriteError();
                continue;
            }
            for (std::size_t i = 0; i < merged.size() && i < disk.size(); ++i)
                if (i < optionLines_.size() && merged[i] == optionLines_[i]) merged[i] = disk[i];
        }
        if (SaveFileIfUnchanged(path, JoinLines(merged), now)) break;
        if (attempt == kAttempts) throw StreamWriteError();
    }
    optionLines_ = mine;
    optionStamp_ = StampOf(path);
    optionsSettled_ = true;
}

std::string TCalendarState::StorablePicturePath(const std::string& path, const std::string& lineAtStart) const {
    constexpr std::string_view kLineBreaks = "\r\n";
    if (path.find_first_of(kLineBreaks) == std::string::npos) return path;
    const std::string_view rest = std::string_view(path).substr(std::min(BaseDir.size(), path.size()));
    if (path.compare(0, BaseDir.size(), BaseDir) == 0 && !rest.empty() &&
        rest.find_first_of(kLineBreaks) == std::string_view::npos && rest.find('/') == std::string_view::npos)
        return std::string(rest);
    return lineAtStart.empty() ? std::string() : StorablePicturePath(lineAtStart, std::string());
}

void TCalendarState::DefaultOptions() {
    OptionValues values = CurrentOptions();
    values.WindowLeft.reset();
    values.WindowTop.reset();
    ApplyDefaultOptions(values, BaseDir);
    AdoptOptions(values);
}

void TCalendarState::PresetDefaultOptions() {
    OptionValues values = CurrentOptions();
    ApplyDefaultOptions(values, BaseDir);
    AdoptOptions(values, false);
}

OptionValues TCalendarState::CurrentOptions() const {
    OptionValues values;
    values.HolidayFlags = HolidayFlags;
    values.NationalHolidays = NationalHolidays;
    values.SlotOffset1 = SlotOffset1;
    values.SlotOffset2 = SlotOffset2;
    values.WindowLeft = controls_.WindowLeft();
    values.WindowTop = controls_.WindowTop();
    values.CalendarX = CalendarX;
    values.CalendarY = CalendarY;
    CopyStored(Label1State, values.Label1);
    CopyStored(Label2State, values.Label2);
    values.WallFileName = WallFileName;
    values.PanelFileName = PanelFileName;
    values.KeepDays = KeepDays;
    return values;
}

ChosenSettings TCalendarState::CurrentSettings() const {
    ChosenSettings chosen{CurrentOptions(), {Label1State.Font(), Label2State.Font()}};
    chosen.Options.WindowLeft.reset();
    chosen.Options.WindowTop.reset();
    return chosen;
}

void TCalendarState::AdoptSettings(const ChosenSettings& chosen) {
    OptionValues values = chosen.Options;
    values.WindowLeft.reset();
    values.WindowTop.reset();
    AdoptOptions(values, false);
    Label1State.SetFont(chosen.Fonts[0]);
    Label2State.SetFont(chosen.Fonts[1]);
}

void TCalendarState::ApplySlotLabels() {
    controls_.ApplySlotLabel(1, Label1State);
    controls_.ApplySlotLabel(2, Label2State);
}

void TCalendarState::AdoptOptions(const OptionValues& values, bool showOnWindow) {
    HolidayFlags = values.HolidayFlags;
    NationalHolidays = values.NationalHolidays;
    SlotOffset1 = values.SlotOffset1;
    SlotOffset2 = values.SlotOffset2;
    CalendarX = values.CalendarX;
    CalendarY = values.CalendarY;
    CopyStored(values.Label1, Label1State);
    CopyStored(values.Label2, Label2State);
    // Each hint names its slot's offset; an offset the file did not reach is
    // the default one, whose caption the defaults set anyway.
    Label1State.Hint = SlotCaption(SlotOffset1);
    Label2State.Hint = SlotCaption(SlotOffset2);
    WallFileName = values.WallFileName;
    PanelFileName = values.PanelFileName;
    KeepDays = values.KeepDays;
    if (!showOnWindow) return;
    ApplySlotLabels();
    if (values.WindowLeft) controls_.SetWindowLeft(*values.WindowLeft);
    if (values.WindowTop) controls_.SetWindowTop(*values.WindowTop);
}

// ---- the picture: hit-testing and the month drawn from the panel sheet ----

namespace {

constexpr std::int32_t kHighlightColumn = 31;
constexpr std::int32_t kHolidayRow = 1;
constexpr std::int32_t kMaskRow = 2;

}  // namespace

std::int16_t TCalendarState::DayAt(std::int32_t x, std::int32_t y) const {
    // 64-bit: the calendar corner comes from the settings file and may sit
    // anywhere in the 32-bit range.
    const std::int64_t dx = std::int64_t{x} - CalendarX;
    const std::int64_t dy = std::int64_t{y} - CalendarY;
    if (dx < 0 || dx >= kGridColumns * std::int64_t{CellWidth} || dy < 0 || dy >= kGridRows * std::int64_t{CellHeight})
        return 0;
    return DayGrid[static_cast<std::size_t>(dx / CellWidth)][static_cast<std::size_t>(dy / CellHeight)];
}

std::string TCalendarState::HolidayHintAt(std::int32_t x, std::int32_t y) const {
    const std::int16_t day = DayAt(x, y);
    if (day == 0 || HolidayNames[static_cast<std::size_t>(day)].empty()) return {};
    return Sjis(HolidayNames[static_cast<std::size_t>(day)]);
}

void TCalendarState::ShowHolidayHint() {
    std::string hint = HolidayHintAt(MouseX, MouseY);
    if (hint == hintShown_) return;
    hintShown_ = std::move(hint);
    controls_.SetPictureHint(hintShown_);
}

WideRect TCalendarState::CalendarCell(std::int32_t position) const {
    WideRect cell;
    cell.Left = std::int64_t{CalendarX} + std::int64_t{position % kGridColumns} * CellWidth;
    cell.Top = std::int64_t{CalendarY} + std::int64_t{position / kGridColumns} * CellHeight;
    cell.Right = cell.Left + CellWidth;
    cell.Bottom = cell.Top + CellHeight;
    return cell;
}

Rect TCalendarState::PanelCell(std::int32_t column, std::int32_t row) const {
    return Rect{column * CellWidth, row * CellHeight, (column + 1) * CellWidth, (row + 1) * CellHeight};
}

void TCalendarState::CopyPanelCell(const WideRect& dst, const Rect& src) {
    // Cut the cell at the work raster's edges (moving the source with it) so
    // every coordinate handed on fits in 32 bits.
    const std::int64_t left = std::max<std::int64_t>(dst.Left, 0);
    const std::int64_t top = std::max<std::int64_t>(dst.Top, 0);
    const std::int64_t right = std::min<std::int64_t>(dst.Right, BufferBitmap.Width());
    const std::int64_t bottom = std::min<std::int64_t>(dst.Bottom, BufferBitmap.Height());
    if (left >= right || top >= bottom) return;
    const Rect clippedDst{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                          static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
    const Rect clippedSrc{static_cast<std::int32_t>(src.Left + (left - dst.Left)),
                          static_cast<std::int32_t>(src.Top + (top - dst.Top)),
                          static_cast<std::int32_t>(src.Left + (right - dst.Left)),
                          static_cast<std::int32_t>(src.Top + (bottom - dst.Top))};
    BufferBitmap.Transfer(clippedDst, PanelBitmap, clippedSrc);
}

void TCalendarState::SetWallpaper(Raster wall) {
    BufferBitmap = std::move(wall);
    WallUnderMonth = Raster();
    MonthArea = Rect{};
}

Raster TCalendarState::Wallpaper() const {
    Raster wall = BufferBitmap;
    wall.SetMode(CopyMode::Copy);
    wall.Draw(MonthArea.Left, MonthArea.Top, WallUnderMonth);
    return wall;
}

void TCalendarState::RestoreWallpaper() {
    const CopyMode mode = BufferBitmap.Mode();
    BufferBitmap.SetMode(CopyMode::Copy);
    BufferBitmap.Draw(MonthArea.Left, MonthArea.Top, WallUnderMonth);
    BufferBitmap.SetMode(mode);
}

void TCalendarState::KeepWallUnderMonth() {
    // Every cell DrawMonth stamps lies in the grid of 7 x 6 cells from the
    // calendar's corner, cut at the picture's edges (64-bit: the corner
    // comes from the settings file).
    const auto clamp = [](std::int64_t v, std::int32_t size) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, size));
    };
    const std::int32_t w = BufferBitmap.Width(), h = BufferBitmap.Height();
    const Rect area{clamp(CalendarX, w), clamp(CalendarY, h),
                    clamp(std::int64_t{CalendarX} + 7 * std::int64_t{CellWidth}, w),
                    clamp(std::int64_t{CalendarY} + 6 * std::int64_t{CellHeight}, h)};
    const std::int32_t areaWidth = area.Right - area.Left, areaHeight = area.Bottom - area.Top;
    if (WallUnderMonth.Width() != areaWidth || WallUnderMonth.Height() != areaHeight)
        WallUnderMonth.SetSize(areaWidth, areaHeight);
    MonthArea = area;
    WallUnderMonth.SetMode(CopyMode::Copy);
    WallUnderMonth.Transfer(Rect{0, 0, areaWidth, areaHeight}, BufferBitmap, area);
}

void TCalendarState::DrawMonth(std::int32_t firstWeekday, std::int32_t daysInMonth, std::uint16_t selectedDay) {
    KeepWallUnderMonth();
    for (auto& column : DayGrid) column.fill(0);
    for (std::int32_t i = 0; i < daysInMonth; ++i) {
        const std::int32_t position = firstWeekday + i;
        const std::int32_t weekday = position % kGridColumns;
        DayGrid[static_cast<std::size_t>(weekday)][static_cast<std::size_t>(position / kGridColumns)] =
            static_cast<std::int16_t>(i + 1);
        const WideRect cell = CalendarCell(position);
        const bool dayOff = HolidayFlags[static_cast<std::size_t>(weekday)] != 0 ||
                            !HolidayNames[static_cast<std::size_t>(i + 1)].empty();
        const std::int32_t glyphRow = dayOff ? kHolidayRow : 0;
        const bool selected = selectedDay == i + 1;

        BufferBitmap.SetMode(CopyMode::And);
        CopyPanelCell(cell, PanelCell(i, kMaskRow));
        if (selected) CopyPanelCell(cell, PanelCell(kHighlightColumn, kMaskRow));
        BufferBitmap.SetMode(CopyMode::Or);
        CopyPanelCell(cell, PanelCell(i, glyphRow));
        if (selected) CopyPanelCell(cell, PanelCell(kHighlightColumn, glyphRow));
    }
    // The next refresh copies the wallpaper in with this mode.
    BufferBitmap.SetMode(CopyMode::Copy);
}

// ---- events: the picture, the menu, the dialogs and the plan-file watch ----

void TCalendarState::ImageFrontMouseDown(std::int32_t x, std::int32_t y) {
    const bool dayShown = std::exchange(dblClickShownDay_, false);
    // The corners are measured from the picture's own corners and win over
    // the grid; the right one starts one pixel further right.
    if (x < CellWidth && y < CellHeight) {
        StepMonth(-1);
    } else if (std::int64_t{x} > std::int64_t{WallWidth} - CellWidth && y < CellHeight) {
        StepMonth(+1);
    } else {
        const std::int16_t day = DayAt(x, y);
        if (day == 0) return;
        if (dayShown && day == SelectedDay) return;
        SelectedDay = static_cast<std::uint16_t>(day);
        SelectedDate = EncodeDate(SelectedYear, SelectedMonth, day);
        ShowDate(SelectedDate);
    }
}

void TCalendarState::ImageFrontMouseMove(std::int32_t x, std::int32_t y) {
    MouseX = x;
    MouseY = y;
    ShowHolidayHint();
}

bool TCalendarState::DblClickOpensEntryDialog() const {
    // The first press of the double click has already selected the day, so
    // the cell only decides whether the dialog opens.
    return DayAt(MouseX, MouseY) != 0;
}

void TCalendarState::ImageFrontDblClick() {
    dblClickShownDay_ = false;
    if (!DblClickOpensEntryDialog()) return;
    dblClickShownDay_ = EntryDialogForSelectedDay();
}

bool TCalendarState::EntryDialogForSelectedDay() {
    if (std::optional<StringList> committed = controls_.RunEntryDialog()) {
        // Sorted here, the one place: the slots show the day's plans in list
        // order, and they are shown before the save when the file is busy.
        Plans() = std::move(*committed);
        Plans().Sort();
    }
    return AfterEntryDialog();
}

namespace {

// How long the entry dialog's close waits for a Plan.txt another program is
// writing, and after how long of constant change the user is told.
constexpr std::chrono::milliseconds kCloseWaitsForStill{1500};
constexpr std::chrono::seconds kTellBusyAfter{4};

constexpr const char* kConflictCopyTaken =
    "同期ツールが残した Plan.txt の競合コピーの予定を取り込み、コピーは conflicts フォルダに移しました:\n";
constexpr const char* kConflictCopyTakenNotMoved =
    "同期ツールが残した Plan.txt の競合コピーの予定を取り込みました "
    "(コピーは移せなかったので、そのまま残してあります):\n";

constexpr const char* kPlanFileBusy =
    "Plan.txt は他のプログラムが書き込みを続けているため、まだ保存していません。"
    "入力した予定は残してあり、書き込みが止まってから保存します。";

}  // namespace

bool TCalendarState::AfterEntryDialog() {
    // A Plan.txt that exists but could not be read at start is the user's
    // and is never written over.
    if (!PlanRecord.Known()) return false;
    AbandonPlanRead();
    if (!planSavePending_) planSavePending_ = std::chrono::steady_clock::now();
    // Lines another program wrote while the dialog was open stay, and so do
    // the dialog's own changes: the two are merged, never written over.
    if (!SavePlanWhenStill(kCloseWaitsForStill, true)) ShowDate(SelectedDate);
    return true;
}

bool TCalendarState::SavePlanWhenStill(std::chrono::milliseconds waitFor, bool userAsked) {
    const auto giveUp = std::chrono::steady_clock::now() + waitFor;
    while (!PlanRecord.HeldStill()) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            // Never over a file still being written: it would be read half-way
            // and what its writer adds next would go.
            if (!toldPlanFileBusy_ && std::chrono::steady_clock::now() - *planSavePending_ >= kTellBusyAfter) {
                toldPlanFileBusy_ = true;
                controls_.ShowPlanFileNotice(kPlanFileBusy);
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A read refused again for an unchanged file was shown already.
    const bool saved = PlanRecord.Save(
        Plans(), KeepDays, [this](const std::string& copy) { controls_.ShowDamagedFileKept(copy); }, userAsked);
    if (!saved) return false;
    planSavePending_.reset();
    toldPlanFileBusy_ = false;
    ShowDate(SelectedDate);
    return true;
}

void TCalendarState::WatchPlanFile() {
    if (!loaded_) return;
    if (planRead_.valid()) {
        if (planRead_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        PlanRead read = planRead_.get();
        struct Freeing {
            TCalendarState& state;
            PlanRead& read;
            ~Freeing() { state.FreeLater(std::move(read)); }
        } freeing{*this, read};
        if (PlanRecord.FinishRead(std::move(read), Plans(), false)) ShowDate(SelectedDate);
        return;
    }
    if (planSavePending_) {
        SavePlanWhenStill(std::chrono::milliseconds(0), false);
        return;
    }
    if (TakeInConflictCopies()) {
        if (!SavePlanWhenStill(std::chrono::milliseconds(0), false)) ShowDate(SelectedDate);
        return;
    }
    if (!PlanRecord.ChangedAndSettled()) return;
    planRead_ = std::async(std::launch::async, [read = PlanRecord.BeginRead(Plans())]() mutable {
        read.Run();
        return std::move(read);
    });
}

bool TCalendarState::PlanWatchIdle() const {
    return !loaded_ || (!planRead_.valid() && !planSavePending_ && PlanRecord.UpToDate() && !ConflictCopyWaiting());
}

// A copy that came while Plan.txt was changing waits for the file to be
// read; no further change in the folder need come to wake the watch.
bool TCalendarState::ConflictCopyWaiting() const {
    for (const std::string& path : PlanConflictCopies(BaseDir))
        if (std::find(conflictCopiesKept_.begin(), conflictCopiesKept_.end(), path) == conflictCopiesKept_.end())
            return true;
    return false;
}

bool TCalendarState::TakeInConflictCopies() {
    // A tool that keeps the losing version moves Plan.txt aside and then
    // puts the winner in its place: the copy is merged with what the folder
    // holds once that is read, never with the plans as they were before.
    if (!PlanRecord.Known() || !PlanRecord.AsLastSeen()) return false;
    bool taken = false;
    for (const std::string& path : PlanConflictCopies(BaseDir)) {
        if (std::find(conflictCopiesKept_.begin(), conflictCopiesKept_.end(), path) != conflictCopiesKept_.end())
            continue;
        std::vector<std::string> copy;
        try {
            copy = ReadLineFile(path);
        } catch (const FileOpenError&) {
            continue;  // looked at again at the next step
        }
        const std::string name = path.substr(path.rfind('/') + 1);
        std::string told;
        try {
            MoveIntoConflicts(BaseDir, path);
            told = std::string(kConflictCopyTaken) + name;
        } catch (const FileCreateError&) {
            conflictCopiesKept_.push_back(path);
            told = std::string(kConflictCopyTakenNotMoved) + name;
        }
        // With the version both sides started from, what the other side
        // removed goes too; without it only its additions can be told apart
        // from nothing, so every line of the copy Plan.txt lacks is added.
        const auto base = PlanRecord.ConflictBase(copy);
        Plans().Items() = base ? MergePlanLines(Plans().Items(), *base, copy) : AddMissingLines(Plans().Items(), copy);
        if (!planSavePending_) planSavePending_ = std::chrono::steady_clock::now();
        controls_.ShowPlanFileNotice(told);
        taken = true;
    }
    return taken;
}

void TCalendarState::WaitForPlanRead() const {
    if (planRead_.valid()) planRead_.wait();
}

void TCalendarState::AbandonPlanRead() {
    if (!planRead_.valid()) return;
    PlanRead read = planRead_.get();
    PlanRecord.AbandonRead(std::move(read));
    FreeLater(std::move(read));
}

void TCalendarState::FreeLater(PlanRead&& read) {
    if (read.disk.empty() && read.base.empty() && !read.merged && !read.mine) return;
    if (planFreeing_.valid()) planFreeing_.wait();
    planFreeing_ = std::async(std::launch::async, [gone = std::move(read)] {});
}

void TCalendarState::N1Click() {
    if (const std::optional<ChosenSettings> chosen = controls_.RunSettingsDialog()) AdoptSettings(*chosen);
    AfterSettingsDialog();
}

void TCalendarState::AfterSettingsDialog() {
    SaveOptions();
    ApplySlotLabels();
    ShowDate(SelectedDate);
}

void TCalendarState::About1Click() {
    if (InfoCreated == 0) {
        controls_.CreateAboutWindow();
        InfoCreated = 1;
    }
    controls_.ShowAboutWindow();
}

void TCalendarState::Label1Click() { ShowNextSlotText(1); }
void TCalendarState::Label2Click() { ShowNextSlotText(2); }

void TCalendarState::MoveSelection(SelectionStep step) {
    SelectedDate = SteppedSelection(SelectedDate, step, Today());
    ShowDate(SelectedDate);
}

WideRect TCalendarState::SelectedCell() const { return CalendarCell(FirstWeekday(SelectedDate) + SelectedDay - 1); }

void TCalendarState::ShowFirstSlotText(int slot) {
    SlotLabelState& label = slot == 1 ? Label1State : Label2State;
    SlotDisplay display{label.Caption, label.Bold};
    ShowSlot(slot == 1 ? SlotList1 : SlotList2, slot == 1 ? SlotIndex1 : SlotIndex2, display);
    label.Caption = display.Caption;
    label.Bold = display.Bold;
    controls_.SetSlotText(slot, label.Caption, label.Bold);
}

void TCalendarState::ShowNextSlotText(int slot) {
    const StringList& texts = slot == 1 ? SlotList1 : SlotList2;
    if (texts.Count() == 0) return;  // nothing to step through, nothing changes
    SlotLabelState& label = slot == 1 ? Label1State : Label2State;
    SlotDisplay display{label.Caption, label.Bold};
    CycleSlot(texts, slot == 1 ? SlotIndex1 : SlotIndex2, display);
    label.Caption = display.Caption;
    label.Bold = display.Bold;
    controls_.SetSlotText(slot, label.Caption, label.Bold);
}

}  // namespace zv
