#include "calendar/CalendarState.h"

#include "platform/texts/AtomicFile.h"

#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "schedule/Slots.h"

namespace zv {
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
    DefaultOptions();
    wallLineAtStart_ = WallFileName;
    panelLineAtStart_ = PanelFileName;
    if (FileMissing(path) != 0) {
        optionsSettled_ = true;
        return;
    }

    OptionValues values = CurrentOptions();
    values.WindowLeft.reset();
    values.WindowTop.reset();
    const std::vector<std::string> lines = ReadLineFile(path);
    optionsSettled_ = true;
    try {
        ReadOptionLines(lines, values);
    } catch (const PlatformError&) {
        AdoptOptions(values);  // what was read before the failure stays applied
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
    WriteOptionFile(path, values);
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

}  // namespace zv
