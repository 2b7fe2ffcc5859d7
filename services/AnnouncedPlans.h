#pragma once
// Which plans have been announced today, across restarts: a file in
// $XDG_STATE_HOME/zelvanto/ (~/.local/state without it) named after the
// calendar folder, so two folders keep apart and a second start of the same
// day announces nothing again.

#include <string>
#include <vector>

#include "platform/texts/DateTime.h"

namespace zv {

class AnnouncedPlans {
public:
    // folder: the calendar's base folder (file-system bytes).
    explicit AnnouncedPlans(const std::string& folder);

    // The plan lines announced on today; none when the file is of another day.
    std::vector<std::string> On(TDateTime today) const;
    // Adds lines to today's record; an older day's record is dropped. A file
    // that cannot be written loses nothing but the memory: a plan may then
    // be announced once more.
    void Add(TDateTime today, const std::vector<std::string>& lines);

    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

}  // namespace zv
