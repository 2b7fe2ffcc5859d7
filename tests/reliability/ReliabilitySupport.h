#pragma once
// Shared by the reliability tests: the temporary files a save leaves beside
// its target, and exact error checks. Their base folder is also the current
// directory (Brimsel saves by bare name).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/texts/Errors.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

namespace zv::test {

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

}  // namespace zv::test
