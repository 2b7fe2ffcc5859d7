#include "ReliabilitySupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace zv::reliability {
namespace fs = std::filesystem;

BaseFolder::BaseFolder(const fs::path& parent) : previous_(fs::current_path()) {
    std::random_device random;
    for (;;) {
        dir_ = parent / ("zv-reliability-" + std::to_string(random()) + std::to_string(random()));
        if (fs::create_directory(dir_)) break;
    }
    fs::current_path(dir_);
}

BaseFolder::~BaseFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(dir_, ignored);
}

std::vector<std::string> BaseFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> TempFilesOf(const std::string& folder, const std::string& name) {
    const std::string stem = "." + name + ".";
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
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

}  // namespace zv::reliability
