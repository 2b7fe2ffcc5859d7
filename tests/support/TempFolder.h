#pragma once
// Real folders for tests: a fresh one under the system's temporary folder,
// gone with everything in it when the test ends; and a base folder, which is
// also the current directory meanwhile, as the programs run in theirs.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv::test {

class TempFolder {
public:
    // parent: where to make it, when the test wants another file system
    // (/dev/shm) than the temporary folder's.
    explicit TempFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With a trailing "/", as the programs keep their base directory.
    std::string Dir() const { return path_.string() + "/"; }
    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }
    // Every name in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

// The previous current directory comes back before the folder goes.
class BaseFolder : public TempFolder {
public:
    explicit BaseFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~BaseFolder();

private:
    std::filesystem::path previous_;
};

// The programs' state folder (XDG_STATE_HOME) in a fresh temporary folder
// for the lifetime of the object; the previous value comes back after.
class StateFolderForTest : public TempFolder {
public:
    StateFolderForTest();
    ~StateFolderForTest();
    // The programs' own folder in it.
    std::string ProgramFolder() const { return PathOf("zelvanto"); }

private:
    std::optional<std::string> previous_;
};

}  // namespace zv::test
