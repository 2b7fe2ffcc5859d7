#pragma once
// The three files the system rewrites, each with the system's own save and
// load, so that one fault table can run against all of them: Korvel's
// Plan.txt (SavePlan after the entry dialog), Korvel's Option.dat (the
// calendar state's SaveOptions) and Brimsel's Plan.txt (the converter's save
// in its current directory).

#include <functional>
#include <string>
#include <vector>

#include "ReliabilitySupport.h"

namespace zv::test {

// Today while the saves run: 12 June 2024, day 45455.
inline constexpr int kToday = 45455;

struct SavedFile {
    std::string name;      // for row names
    std::string fileName;  // in the base folder
    int pieces = 1;        // write calls the new content takes
    // The path the create error names: as the system passes it to the save.
    std::function<std::string(const BaseFolder&)> pathInMessage;
    std::function<void(const BaseFolder&)> writeOld;
    // What the system does before it saves (loads the old file, as Korvel
    // at start-up or Brimsel on its first click), returning the save itself,
    // which writes new content.
    std::function<std::function<void()>(const BaseFolder&)> open;
    // The system's load: what it holds afterwards, as lines.
    std::function<std::vector<std::string>(const BaseFolder&)> load;
    // What load gives for the old file, for the file saved over it, when
    // there is no file at all, and for the file saved where there was none.
    std::function<std::vector<std::string>(const BaseFolder&)> oldLoaded, newLoaded, absentLoaded, newFromNothing;
};

// open, then the save at once.
void OpenAndSave(const SavedFile& file, const BaseFolder& folder);

SavedFile KorvelPlanFile();
SavedFile KorvelOptionFile();
SavedFile BrimselPlanFile();
std::vector<SavedFile> AllSavedFiles();

}  // namespace zv::test
