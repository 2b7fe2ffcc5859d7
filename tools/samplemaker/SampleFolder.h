#pragma once
// Fills a base directory with the sample files. The user's own data is
// sacred: an existing Plan.txt is never replaced and Option.dat is never
// written at all. The pictures and the help text are made when missing, and
// replaced only when asked to.

#include <QString>

#include <string>
#include <vector>

namespace zv {

struct SampleOptions {
    bool plans = false;  // also write Plan.txt (only where there is none)
    bool force = false;  // replace existing pictures and help text
};

struct SampleReport {
    std::vector<std::string> written;  // file names made or replaced
    std::vector<std::string> kept;     // file names left as they were
};

// Creates the folder when needed. Every file is written whole under a
// temporary name and then put in place, so an interrupted run leaves no
// half-written file. Throws std::runtime_error with a readable message when
// the folder or a file cannot be written. Needs a QGuiApplication.
SampleReport MakeSampleFolder(const QString& folder, const SampleOptions& options);

}  // namespace zv
