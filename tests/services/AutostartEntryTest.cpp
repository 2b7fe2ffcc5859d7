#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "services/AutostartEntry.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

using test::PrintTo;
namespace fs = std::filesystem;

// XDG_CONFIG_HOME in a folder of the test's own, restored afterwards.
class AutostartTest : public ::testing::Test {
protected:
    std::string Launcher(const std::string& folder) {
        fs::create_directories(folder);
        const std::string path = folder + "/zelvanto-korvel";
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    static bool Valid(const std::string& path) {
        return std::system(("desktop-file-validate '" + path + "' >/dev/null 2>&1").c_str()) == 0;
    }

    TempFolder folder_;
    std::string config_ = folder_.PathOf("config dir");
    ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_};
};

TEST_F(AutostartTest, TheEntryLiesInTheConfigurationsAutostartFolder) {
    EXPECT_EQ(AutostartEntryPath(), config_ + "/autostart/zelvanto-korvel.desktop");
    ::setenv("XDG_CONFIG_HOME", "relative/not/taken", 1);
    EXPECT_EQ(AutostartEntryPath(), std::string(std::getenv("HOME")) + "/.config/autostart/zelvanto-korvel.desktop");
}

TEST_F(AutostartTest, WrittenValidThenRemoved) {
    const std::string launcher = Launcher(folder_.PathOf("bin"));
    EXPECT_FALSE(AutostartEntryExists());
    WriteAutostartEntry(launcher);  // the autostart folder does not exist yet
    ASSERT_TRUE(AutostartEntryExists());
    const std::string text = ReadBytes(AutostartEntryPath());
    EXPECT_NE(text.find("\nExec=" + launcher + "\n"), std::string::npos) << text;
    EXPECT_TRUE(Valid(AutostartEntryPath())) << text;
    WriteAutostartEntry(launcher);  // again, over the old one
    EXPECT_EQ(ReadBytes(AutostartEntryPath()), text);
    RemoveAutostartEntry();
    EXPECT_FALSE(AutostartEntryExists());
    RemoveAutostartEntry();  // nothing to remove is no error
}

struct LauncherRow {
    const char* name;
    std::string folder;  // under the test's folder
    std::string exec;    // the Exec value, with the folder as @
};

class LauncherPathTest : public AutostartTest, public ::testing::WithParamInterface<LauncherRow> {};

TEST_P(LauncherPathTest, AnyFolderGivesAValidEntryThatNamesIt) {
    const LauncherRow& row = GetParam();
    const std::string folder = folder_.PathOf(row.folder);
    WriteAutostartEntry(Launcher(folder));
    std::string exec = row.exec;
    exec.replace(exec.find('@'), 1, folder_.PathOf(""));
    const std::string text = ReadBytes(AutostartEntryPath());
    EXPECT_NE(text.find("\nExec=" + exec + "\n"), std::string::npos) << text;
    EXPECT_TRUE(Valid(AutostartEntryPath())) << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, LauncherPathTest,
                         ::testing::Values(LauncherRow{"Plain", "bin", "@bin/zelvanto-korvel"},
                                           LauncherRow{"Space", "my bin", "\"@my bin/zelvanto-korvel\""},
                                           LauncherRow{"Dollar", "a$b", "\"@a\\\\$b/zelvanto-korvel\""},
                                           LauncherRow{"Percent", "100%", "\"@100%%/zelvanto-korvel\""},
                                           LauncherRow{"Japanese", "ツール", "@ツール/zelvanto-korvel"}),
                         RowName{});

TEST_F(AutostartTest, OnlyAnInstalledExecutableLauncherCounts) {
    EXPECT_FALSE(InstalledLauncher(folder_.PathOf("none")).has_value());
    const std::string launcher = Launcher(folder_.PathOf("bin"));
    EXPECT_EQ(InstalledLauncher(folder_.PathOf("bin")), launcher);
    fs::permissions(launcher, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(InstalledLauncher(folder_.PathOf("bin")).has_value());
}

}  // namespace
}  // namespace zv::test
