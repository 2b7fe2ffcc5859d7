#pragma once
// Shared by the reliability tests: a base folder that is also the current
// directory (Brimsel saves by bare name), raw file bytes, the temporary files
// a save leaves beside its target, and exact error checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/texts/Errors.h"

namespace zv::reliability {

// A fresh folder, made the current directory; the old one comes back and the
// folder goes away on destruction.
class BaseFolder {
public:
    explicit BaseFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~BaseFolder();
    BaseFolder(const BaseFolder&) = delete;
    BaseFolder& operator=(const BaseFolder&) = delete;

    // With a trailing "/", as the calendar's base directory reads.
    std::string Dir() const { return dir_.string() + "/"; }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    // Every name in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Names of the form "." + name + "." + six characters + ".tmp" in folder.
std::vector<std::string> TempFilesOf(const std::string& folder, const std::string& name);
// Moves a file's modification time into the past.
void MakeOlder(const std::string& path, int seconds);

// Runs action and returns the message of the PlatformError it throws (and
// records a failure when it throws nothing or another kind of error).
template <typename Error, typename Action>
std::string MessageOf(Action&& action) {
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        return error.Message();
    } catch (const std::exception& other) {
        ADD_FAILURE() << "another error: " << other.what();
    }
    return {};
}

// Row names for parameterised tests: the row's own name field.
struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace zv::reliability
