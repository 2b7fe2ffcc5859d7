/*
 * Finds the temporary files a save left in a folder and sets a file's times back, so a test gets
 * an old one without waiting.
 */
#include "ReliabilitySupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <stdexcept>

namespace zv::test {

std::vector<std::string> TempFilesOf(const std::string& folder, const std::string& name) {
    const std::string stem = "." + name + ".";
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        // The length check comes first and keeps size() - 4 from wrapping; for Plan.txt it asks
        // for 10 + 6 + 4 = 20 characters.
        if (file.size() == stem.size() + 6 + 4 && file.compare(0, stem.size(), stem) == 0 &&
            file.compare(file.size() - 4, 4, ".tmp") == 0)
            found.push_back(file);
    }
    return found;
}

void MakeOlder(const std::string& path, int seconds) {
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("cannot age " + path);
}

}  // namespace zv::test
