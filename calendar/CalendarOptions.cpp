#include "calendar/CalendarState.h"

#include "platform/texts/AtomicFile.h"

#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "schedule/Slots.h"

namespace zv {
namespace {

// Both sides are taken as LabelOptions, so whatever a label model holds beyond that part keeps its
// value.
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

// With BaseDir "/a\nb/", the path "/a\nb/Wall.bmp" is stored as "Wall.bmp", while
// "/a\nb/x/Wall.bmp" still has a slash after the base and falls back to lineAtStart.
std::string TCalendarState::StorablePicturePath(const std::string& path, const std::string& lineAtStart) const {
    constexpr std::string_view kLineBreaks = "\r\n";
    if (path.find_first_of(kLineBreaks) == std::string::npos) return path;
    // The min keeps substr from throwing when path is shorter than BaseDir; the prefix comparison
    // below then rejects such a path.
    const std::string_view rest = std::string_view(path).substr(std::min(BaseDir.size(), path.size()));
    if (path.compare(0, BaseDir.size(), BaseDir) == 0 && !rest.empty() &&
        rest.find_first_of(kLineBreaks) == std::string_view::npos && rest.find('/') == std::string_view::npos)
        return std::string(rest);
    // The fallback line passes the same test, with an empty fallback of its own, so the recursion
    // ends after one step.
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
    // With false the values reach the state alone; no label or position is pushed to the controls.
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
    // Each coordinate is applied on its own; an empty one leaves the window where it is on that
    // axis.
    if (values.WindowLeft) controls_.SetWindowLeft(*values.WindowLeft);
    if (values.WindowTop) controls_.SetWindowTop(*values.WindowTop);
}

}  // namespace zv
