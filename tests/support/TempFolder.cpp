#include "tests/support/TempFolder.h"

#include <cstdlib>

#include <algorithm>
#include <random>

namespace zv::test {
namespace fs = std::filesystem;

TempFolder::TempFolder(const fs::path& parent) {
    // Tests of several programs run side by side: a name no other has.
    std::random_device random;
    // create_directory returns false when the name is already there, so another is drawn.
    do {
        path_ = parent / ("zv-test-" + std::to_string(random()) + std::to_string(random()));
    } while (!fs::create_directory(path_));
}

TempFolder::~TempFolder() {
    // An exception must not leave a destructor, so failures are dropped.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The base class has made the folder before the old directory is noted and left.
BaseFolder::BaseFolder(const fs::path& parent) : TempFolder(parent), previous_(fs::current_path()) {
    fs::current_path(PathOf(""));
}

BaseFolder::~BaseFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

StateFolderForTest::StateFolderForTest() {
    if (const char* value = std::getenv("XDG_STATE_HOME")) previous_ = value;
    ::setenv("XDG_STATE_HOME", PathOf("").c_str(), 1);
}

StateFolderForTest::~StateFolderForTest() {
    if (previous_)
        ::setenv("XDG_STATE_HOME", previous_->c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

}  // namespace zv::test
