#include "SavedFiles.h"

#include <algorithm>
#include <memory>

#include "calendar/CalendarState.h"
#include "converter/PlanConverter.h"
#include "platform/texts/AtomicFile.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/LineOrder.h"
#include "platform/texts/NumberText.h"
#include "schedule/PlanFile.h"
#include "settings/OptionFile.h"
#include "tests/calendar/FakeControls.h"

namespace zv::test {
namespace {

// Enough plans that the file takes three write calls, so that a write can
// fail in the middle of it.
constexpr int kPlanCount = 6000;

std::vector<std::string> OldPlans() {
    std::vector<std::string> lines;
    // Days repeat every 40 plans and leads every 3: plan 41 falls on kToday + 1 with lead 2. The
    // running number keeps the lines distinct.
    for (int i = 0; i < kPlanCount; ++i)
        lines.push_back(IntToStr(kToday + i % 40) + ":" + IntToStr(i % 3) + ":" + Sjis("予定") + IntToStr(i) + ":");
    SortLines(lines);
    return lines;
}

const std::string kAddedPlan = IntToStr(kToday + 5) + ":2:" + "new:";

// Takes the folder because the defaults are built from it; expected values must use the same
// folder as the loaded state.
OptionValues OldOptions(const std::string& dir) {
    OptionValues values = DefaultOptionValues(dir);
    values.KeepDays = 45;
    values.WindowLeft = 100;
    values.WindowTop = 50;
    values.Label1.FontName = Sjis("ＭＳ Ｐ明朝");
    return values;
}

// The defaults, and the window where the window system put it.
OptionValues UnplacedDefaults(const std::string& dir) {
    OptionValues values = DefaultOptionValues(dir);
    values.WindowLeft = FakeControls().Left;
    values.WindowTop = FakeControls().Top;
    return values;
}

// The calendar state over a stand-in for its window.
struct KorvelWindow {
    // Must stay declared before state, which is built on it: members are constructed in this order
    // and destroyed in reverse.
    FakeControls controls;
    TCalendarState state{controls};
};

std::vector<std::string> OptionLinesLoaded(const BaseFolder& folder) {
    FakeControls controls;
    TCalendarState state(controls);
    state.BaseDir = folder.Dir();
    state.LoadOptions();
    // Options are compared as the lines they would be saved as, which gives this file the same
    // result type as the plan files.
    return WriteOptionLines(state.CurrentOptions());
}

class QuietConverter : public brimsel::TPlanConverter {
protected:
    void ShowState(std::string_view, std::string_view) override {}
    void ShowMessage(std::string_view, std::string_view) override {}
};

// Lines of day and text only, with one colon, no lead and no closing colon. They are left
// unsorted, and newLoaded expects this order kept.
std::vector<std::string> PreviousFormPlans() {
    std::vector<std::string> lines;
    for (int i = 0; i < kPlanCount; ++i)
        lines.push_back(IntToStr(kToday + i % 40) + ":" + Sjis("旧予定") + IntToStr(i));
    return lines;
}

}  // namespace

SavedFile KorvelPlanFile() {
    SavedFile file;
    file.name = "KorvelPlan";
    file.fileName = "Plan.txt";
    // Must match the number of write calls, since the tests choose by number the write to fail.
    // The added plan counts with two bytes for its line end; a total between two and three chunks
    // gives 2 + 1 = 3.
    file.pieces = static_cast<int>((JoinLines(OldPlans()).size() + kAddedPlan.size() + 2) / kSaveChunkBytes) + 1;
    file.pathInMessage = [](const BaseFolder& f) { return f.Dir() + "Plan.txt"; };
    file.writeOld = [](const BaseFolder& f) { WriteLines(f.PathOf("Plan.txt"), OldPlans()); };
    file.open = [](const BaseFolder& f) {
        auto plans = std::make_shared<StringList>();
        LoadPlanFile(f.Dir() + "Plan.txt", *plans);
        // What the entry dialog hands back: the plans with this one added
        // (once, however often the test saves).
        const auto& items = plans->Items();
        if (std::find(items.begin(), items.end(), kAddedPlan) == items.end()) plans->Add(kAddedPlan);
        plans->Sort();
        // The save shares ownership of the list and copies the folder name, so it can run after
        // open has returned, and more than once. No plan is dated before kToday, so the 30-day
        // purge removes none.
        return [plans, dir = f.Dir()] { SavePlan(*plans, 30, dir); };
    };
    file.load = [](const BaseFolder& f) {
        StringList plans;
        LoadPlanFile(f.Dir() + "Plan.txt", plans);
        return plans.Items();
    };
    file.oldLoaded = [](const BaseFolder&) { return OldPlans(); };
    file.newLoaded = [](const BaseFolder&) {
        std::vector<std::string> lines = OldPlans();
        lines.push_back(kAddedPlan);
        SortLines(lines);
        return lines;
    };
    file.absentLoaded = [](const BaseFolder&) { return std::vector<std::string>{}; };
    file.newFromNothing = [](const BaseFolder&) { return std::vector<std::string>{kAddedPlan}; };
    return file;
}

SavedFile KorvelOptionFile() {
    SavedFile file;
    file.name = "KorvelOption";
    file.fileName = kOptionFileName;
    // With a single piece, a kill or a full disk at the last write strikes before any new byte is
    // written.
    file.pieces = 1;
    file.pathInMessage = [](const BaseFolder& f) { return f.Dir() + kOptionFileName; };
    file.writeOld = [](const BaseFolder& f) {
        WriteLines(f.PathOf(kOptionFileName), WriteOptionLines(OldOptions(f.Dir())));
    };
    file.open = [](const BaseFolder& f) {
        auto window = std::make_shared<KorvelWindow>();
        window->state.BaseDir = f.Dir();
        window->state.LoadOptions();
        return [window] {
            // Set inside the save, so a repeated save writes 60 again; the other options stay as
            // open loaded them.
            window->state.KeepDays = 60;
            window->state.SaveOptions();
        };
    };
    file.load = OptionLinesLoaded;
    file.oldLoaded = [](const BaseFolder& f) { return WriteOptionLines(OldOptions(f.Dir())); };
    file.newLoaded = [](const BaseFolder& f) {
        OptionValues values = OldOptions(f.Dir());
        values.KeepDays = 60;
        return WriteOptionLines(values);
    };
    // The defaults, and the window where the window system put it.
    file.absentLoaded = [](const BaseFolder& f) { return WriteOptionLines(UnplacedDefaults(f.Dir())); };
    file.newFromNothing = [](const BaseFolder& f) {
        OptionValues values = UnplacedDefaults(f.Dir());
        values.KeepDays = 60;
        return WriteOptionLines(values);
    };
    return file;
}

SavedFile BrimselPlanFile() {
    SavedFile file;
    file.name = "BrimselPlan";
    file.fileName = kPlanFileName;
    file.pieces = static_cast<int>(JoinLines(PreviousFormPlans()).size() / kSaveChunkBytes) + 1;
    file.pathInMessage = [](const BaseFolder&) { return std::string(kPlanFileName); };
    file.writeOld = [](const BaseFolder& f) { WriteLines(f.PathOf("Plan.txt"), PreviousFormPlans()); };
    file.open = [](const BaseFolder&) {
        auto converter = std::make_shared<QuietConverter>();
        converter->StartWaiting();
        converter->LoadPlan();
        converter->ConvertLines();
        return [converter] { converter->SavePlan(); };
    };
    file.load = [](const BaseFolder&) {
        QuietConverter converter;
        converter.StartWaiting();
        converter.LoadPlan();
        return converter.Lines->Items();
    };
    file.oldLoaded = [](const BaseFolder&) { return PreviousFormPlans(); };
    file.newLoaded = [](const BaseFolder&) {
        std::vector<std::string> lines;
        for (const std::string& line : PreviousFormPlans()) {
            const auto colon = line.find(':');
            lines.push_back(line.substr(0, colon) + ":0" + line.substr(colon) + ":");
        }
        return lines;
    };
    file.absentLoaded = [](const BaseFolder&) { return std::vector<std::string>{}; };
    file.newFromNothing = file.absentLoaded;  // told "no Plan.txt", it saves an empty list
    return file;
}

// Reads the file anew on each call, unlike calling a kept save function again.
void OpenAndSave(const SavedFile& file, const BaseFolder& folder) { file.open(folder)(); }

std::vector<SavedFile> AllSavedFiles() { return {KorvelPlanFile(), KorvelOptionFile(), BrimselPlanFile()}; }

}  // namespace zv::test
