#pragma once
// Everything Korvel's main window knows besides its controls: the selected
// date, the settings values, the plan list, the two slots, the day grid of
// the shown month and the three rasters the picture is composed from. The
// main window holds it; what it does to controls goes through
// CalendarControls. Errors leave every operation as the platform's
// exceptions (platform/texts/Errors.h); the window's handler guard shows them.

#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/CalendarControls.h"
#include "calendar/KeyboardSelection.h"
#include "calendar/MonthGrid.h"
#include "calendar/NationalHolidays.h"
#include "calendar/SlotLabelState.h"
#include "platform/images/Raster.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/Files.h"
#include "platform/texts/StringList.h"
#include "schedule/PlanFileRecord.h"
#include "settings/OptionFile.h"

namespace zv {

// A rectangle in 64-bit coordinates: calendar cells placed from 32-bit
// settings may lie beyond the 32-bit range; right and bottom exclusive.
struct WideRect {
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TCalendarState {
public:
    explicit TCalendarState(CalendarControls& controls);
    ~TCalendarState() = default;
    TCalendarState(const TCalendarState&) = delete;
    TCalendarState& operator=(const TCalendarState&) = delete;

    // ---- the state ----
    // The wallpaper is decoded straight into the picture, which is composed
    // and shown there: one full-screen buffer. What the month's days cover
    // of the wallpaper (MonthArea) is kept in WallUnderMonth and put back
    // before the next month is stamped.
    Raster BufferBitmap;
    Raster PanelBitmap;  // day-number glyphs and masks, 32 x 3 cells
    Raster WallUnderMonth;
    Rect MonthArea;
    // The size of the wallpaper last read (kept when the panel sheet then failed).
    std::int32_t WallWidth = 0, WallHeight = 0;
    std::uint8_t InfoCreated = 0;
    std::int32_t MouseX = 0, MouseY = 0;
    std::int32_t SlotIndex1 = 0, SlotIndex2 = 0;
    std::array<std::array<std::int16_t, kGridRows>, kGridColumns> DayGrid{};  // [weekday][week], 0 = empty
    StringList SlotList1, SlotList2;
    std::array<std::uint8_t, 7> HolidayFlags{};  // Sunday first
    bool NationalHolidays = false;               // drawn as days off, named in a hint
    // The shown month's national holidays by day (UTF-8); all empty while
    // they are not shown.
    MonthHolidayNames HolidayNames;
    std::int32_t CalendarX = 0, CalendarY = 0;
    std::int32_t CellWidth = 0, CellHeight = 0;  // 0 until the panel sheet has loaded
    std::int16_t KeepDays = 0;
    std::int16_t SlotOffset1 = 0, SlotOffset2 = 0;
    std::string WallFileName, PanelFileName;  // file-system bytes
    std::string BaseDir;                      // ends in "/"
    // The plans, whole. A long Plan.txt is made into lines on a thread
    // while start-up shows the first picture (whose slots come from the
    // file's bytes); this waits for that, so every use of the plans goes
    // through it.
    StringList& Plans();
    const StringList& Plans() const;
    // True while those lines are still being made.
    bool PlansBeingSplit() const { return !planText_.empty(); }
    TDateTime SelectedDate = 0;
    std::uint16_t SelectedYear = 0, SelectedMonth = 0, SelectedDay = 0;
    // The models of the window's Label1 and Label2.
    SlotLabelState Label1State, Label2State;
    // What Plan.txt held when it was last read or written.
    PlanFileRecord PlanRecord;

    // ---- start-up, refresh, shutdown ----
    // Base directory, plan file, today, settings, pictures, first refresh.
    // A failure in loading skips the first refresh.
    void FormCreate();
    // The current directory and "/". When it cannot be read the caption
    // becomes "エラー" and a directory comes back in which nothing can be
    // found or created, so later file access fails with the usual errors.
    std::string GetBaseDir();
    // 0 when path exists (a directory counts), nonzero otherwise.
    std::int32_t FileMissing(const std::string& path) const;
    void LoadData();
    // The refresh: picture, slots and caption from date. A plan line that
    // does not convert stops it after the slot collection.
    void ShowDate(TDateTime date);
    void StepMonth(std::int32_t n);
    void GoToday();
    // Selects day and refreshes (a reminder chosen on the desktop).
    void GoToDay(TDateTime day);
    // The date turned from `from` (midnight, a clock set): a calendar that
    // showed that day as today follows to the new today; another selected
    // day stays as it is.
    void TurnDay(TDateTime from);
    // Saves the settings first; when that throws nothing is freed and the
    // window must stay open.
    void FormClose();
    // What FormClose frees, without saving: the user chose to quit after the
    // settings could not be saved.
    void FreeState();

    // ---- settings file ----
    // The defaults first, then the file over them, so values a short or
    // broken file does not reach are the defaults, not zeros.
    void LoadOptions();
    // Option.dat in the base folder, under the name it has there
    // ("Option.Dat" when written on Windows).
    std::string OptionFilePath() const;
    // Writes Option.dat, unless it exists and start-up never read it
    // (loading stopped before it, or it could not be opened): the user's
    // file then stays as it is, whichever way the save was asked for.
    void SaveOptions();
    void DefaultOptions();
    // The stored values as they stand now (window position from the window).
    OptionValues CurrentOptions() const;
    // The settings as the settings dialog starts from them.
    ChosenSettings CurrentSettings() const;
    // What the settings dialog applied, into the state alone: the labels
    // take it once Option.dat is saved (AfterSettingsDialog).
    void AdoptSettings(const ChosenSettings& chosen);
    // Pushes both label models to the window's labels.
    void ApplySlotLabels();

    // ---- month grid, compositing, hits ----
    std::int16_t DayAt(std::int32_t x, std::int32_t y) const;
    // The name of the national holiday under (x, y), code page 932; empty
    // elsewhere and while national holidays are not shown.
    std::string HolidayHintAt(std::int32_t x, std::int32_t y) const;
    // Fills DayGrid and stamps each day into BufferBitmap: mask, highlight
    // mask, glyph, highlight glyph, the glyphs from the holiday row on a
    // ticked weekday and on a day HolidayNames names; the copy mode ends as
    // COPY.
    void DrawMonth(std::int32_t firstWeekday, std::int32_t daysInMonth, std::uint16_t selectedDay);
    // A new wallpaper in BufferBitmap, nothing stamped on it yet.
    void SetWallpaper(Raster wall);
    // The wallpaper as read: BufferBitmap with the month's area put back.
    Raster Wallpaper() const;
    // Puts back the wallpaper under the month last stamped.
    void RestoreWallpaper();
    // Keeps the wallpaper under the month about to be stamped.
    void KeepWallUnderMonth();
    // A transfer from the panel sheet into BufferBitmap with its current mode.
    void CopyPanelCell(const WideRect& dst, const Rect& src);
    // The calendar cell of day position p (weekday p mod 7, week p div 7).
    WideRect CalendarCell(std::int32_t position) const;
    // The panel sheet's cell (column c, row r).
    Rect PanelCell(std::int32_t column, std::int32_t row) const;

    // ---- events ----
    // Any button: corners step the month, a day cell selects the day. The
    // window reports a double click's second press after the double click:
    // on the day the double click has just shown, it shows nothing again.
    void ImageFrontMouseDown(std::int32_t x, std::int32_t y);
    void ImageFrontMouseMove(std::int32_t x, std::int32_t y);
    // Whether a double click opens the entry dialog: a day under the pointer.
    bool DblClickOpensEntryDialog() const;
    // The decision, the dialog, the list it committed, then AfterEntryDialog.
    void ImageFrontDblClick();
    // Take in what other programs wrote to Plan.txt meanwhile, sort
    // the plans, purge and write Plan.txt, refresh. The save waits (a little)
    // for a file another program is still writing; when it keeps changing
    // the plans stay in Plans() and the watch saves them once it holds still.
    // True when the calendar was refreshed.
    bool AfterEntryDialog();
    // A step of the watch on Plan.txt, for a timer that runs while no dialog
    // is open: a change on disk that has settled is taken in and shown, and
    // a save that had to wait is done.
    void WatchPlanFile();
    // True when the watch has nothing left to do until Plan.txt or its
    // folder changes: no read running, no save waiting, the file as last
    // read or written, no conflict copy waiting to be taken in.
    bool PlanWatchIdle() const;
    // A file-sync tool's conflict copy is beside Plan.txt, not yet taken in.
    bool ConflictCopyWaiting() const;
    // True while the entry dialog's plans wait for Plan.txt to hold still.
    bool PlanSavePending() const { return planSavePending_.has_value(); }
    // The watch reads and merges a changed Plan.txt on a thread of its own
    // and takes the result at a later step. True while such a read runs;
    // WaitForPlanRead waits until it is done (its result is then taken at
    // the next step).
    bool PlanReadRunning() const { return planRead_.valid(); }
    void WaitForPlanRead() const;
    // The settings dialog, what it applied, then AfterSettingsDialog.
    void N1Click();
    // Save Option.dat, push both labels, refresh.
    void AfterSettingsDialog();
    void N2Click() { StepMonth(+1); }
    void N3Click() { StepMonth(-1); }
    void N4Click() { GoToday(); }
    void About1Click();
    void Label1Click();
    void Label2Click();

    // ---- the keyboard ----
    // An arrow, Page Up/Down or Home: the selection moves and is shown.
    void MoveSelection(SelectionStep step);
    // Enter or Space: the entry dialog of the selected day, then AfterEntryDialog.
    bool EntryDialogForSelectedDay();
    // Where the selected day lies on the picture (its calendar cell).
    WideRect SelectedCell() const;

private:
    // The three bitmaps and the three lists emptied: where FormCreate starts
    // and what FreeState leaves.
    void ClearPicturesAndLists();
    void AdoptOptions(const OptionValues& values, bool showOnWindow = true);
    // The built-in settings in the state alone, before anything is loaded.
    void PresetDefaultOptions();
    // Tells the window the hint of the day under the pointer when it changed.
    void ShowHolidayHint();
    // slot 1 or 2: ShowSlot / CycleSlot on its list, index and label model,
    // then the result to the window's label.
    void ShowFirstSlotText(int slot);
    void ShowNextSlotText(int slot);

    // The file a stored picture path names: the path itself, a name in its
    // folder that differs only in letter case, or for a Windows path the
    // file of its last name in the base folder; the stored path when none
    // exists, so the error names the path as configured.
    std::string PicturePath(const std::string& stored) const;
    // The picture paths as Option.dat can hold them: a path with a line
    // break becomes its bare name when it lies in the base folder (the
    // current folder, where a bare name is looked up), else the line read
    // at start stays.
    std::string StorablePicturePath(const std::string& path, const std::string& lineAtStart) const;

    CalendarControls& controls_;
    // Lines 31 and 32 of Option.dat as start-up read them (or the defaults).
    std::string wallLineAtStart_, panelLineAtStart_;
    // True once the settings came from Option.dat (or its absence) or were
    // saved: only then may closing write the file.
    bool optionsSettled_ = false;
    // Option.dat's lines as this Korvel last read or gave them, and the
    // file's stamp then: a save takes in what others changed since.
    std::vector<std::string> optionLines_;
    std::optional<FileStamp> optionStamp_;
    // True once LoadOptions has taken in the settings, defaults at least.
    bool optionsTaken_ = false;
    // True once start-up has loaded everything a refresh needs.
    bool loaded_ = false;
    // The picture's hint as the window last got it.
    std::string hintShown_;
    // Since when the entry dialog's plans wait to be saved, and whether the
    // user has been told that Plan.txt keeps changing.
    std::optional<std::chrono::steady_clock::time_point> planSavePending_;
    bool toldPlanFileBusy_ = false;
    // The double click just refreshed the calendar on the selected day, so
    // its second press, which comes next, need not.
    bool dblClickShownDay_ = false;
    // The watch's read of Plan.txt while it runs, and the freeing of the
    // lines a read replaced (a million lines take a while to free).
    std::future<PlanRead> planRead_;
    std::future<void> planFreeing_;
    // The plans, and the making of their lines from a long Plan.txt, from
    // planText_: the record's bytes, which nothing changes before the lines
    // are taken (every change of the record goes with the plans, through
    // Plans()).
    mutable StringList planList_;
    mutable std::future<std::vector<std::string>> planSplit_;
    mutable std::string_view planText_;  // empty once the lines are made
    void TakeSplitPlans() const;
    // Waits for a running read and gives the record its lines back, dropping
    // the result: the plans are about to change, or to be read afresh.
    void AbandonPlanRead();
    void FreeLater(PlanRead&& read);
    // Takes in the plans of a file-sync tool's conflict copies beside
    // Plan.txt and moves them into conflicts/; true when any was taken.
    bool TakeInConflictCopies();
    // Copies that could not be moved, so they are not taken twice.
    std::vector<std::string> conflictCopiesKept_;
    // Saves the plans when Plan.txt holds still, waiting for it at most
    // waitFor; true when it was saved. userAsked: a refusal to read the file
    // is shown even when the watch showed it already.
    bool SavePlanWhenStill(std::chrono::milliseconds waitFor, bool userAsked);
};

}  // namespace zv
