#include <string>

#include <gtest/gtest.h>

#include "services/DesktopOptions.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

TEST(DesktopOptions, AMissingFileGivesTheDefaults) {
    TempFolder folder;
    const DesktopOptions options = LoadDesktopOptions(folder.Dir());
    EXPECT_TRUE(options.Reminders);
    EXPECT_FALSE(options.StartAtLogin);
    EXPECT_FALSE(options.Pinned);
    EXPECT_TRUE(folder.Names().empty());  // reading writes nothing
}

TEST(DesktopOptions, SavedInTheDesktopGroupKeepingTheRestOfTheFile) {
    TempFolder folder;
    WriteBytes(folder.PathOf("Korvel.ini"), "[Sync]\nUrl=https://example.invalid/カレンダー\n");
    SaveDesktopOptions(folder.Dir(), {.Reminders = false, .StartAtLogin = true, .Pinned = true});
    const std::string text = ReadBytes(folder.PathOf("Korvel.ini"));
    EXPECT_NE(text.find("[Desktop]\nPinned=true\nReminders=false\nStartAtLogin=true\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Url=https://example.invalid/カレンダー"), std::string::npos) << text;
    const DesktopOptions back = LoadDesktopOptions(folder.Dir());
    EXPECT_FALSE(back.Reminders);
    EXPECT_TRUE(back.StartAtLogin);
    EXPECT_TRUE(back.Pinned);
}

}  // namespace
}  // namespace zv::test
