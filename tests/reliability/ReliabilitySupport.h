#pragma once
// Shared by the reliability tests: the temporary files a save leaves beside
// its target, and exact error checks. Their base folder is also the current
// directory (Brimsel saves by bare name).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/texts/DateTime.h"
#include "platform/texts/Errors.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

namespace zv::test {

// Names of the form "." + name + "." + six characters + ".tmp" in folder.
std::vector<std::string> TempFilesOf(const std::string& folder, const std::string& name);
// Moves a file's modification time into the past.
void MakeOlder(const std::string& path, int seconds);

// Rows of a table run with "today" pinned to day, as the reliability tests'
// files are dated around it.
template <class Row, int day>
class PinnedTodayTest : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        SetTodayForTesting([] { return static_cast<TDateTime>(day); });
    }
    void TearDown() override { SetTodayForTesting(nullptr); }
};

}  // namespace zv::test
