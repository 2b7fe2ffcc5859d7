#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "services/AnnouncedPlans.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

class AnnouncedPlansTest : public ::testing::Test {
protected:
    TempFolder state_;
    ScopedEnvironment stateHome_{"XDG_STATE_HOME", state_.Dir()};
};

const TDateTime kDay = 46344;

TEST_F(AnnouncedPlansTest, RemembersTodaysLinesAcrossInstances) {
    const std::string line1 = "46344:0:\x89\xEF\x8B\x63:", line2 = "46345:3:a\rb:";
    AnnouncedPlans("/home/u/cal/").Add(kDay, {line1});
    AnnouncedPlans("/home/u/cal/").Add(kDay, {line2});
    EXPECT_EQ(AnnouncedPlans("/home/u/cal/").On(kDay), (std::vector<std::string>{line1, line2}));
    EXPECT_EQ(fs::path(AnnouncedPlans("/home/u/cal/").Path()).parent_path(), fs::path(state_.PathOf("zelvanto")));
}

TEST_F(AnnouncedPlansTest, ANewDayStartsAfresh) {
    AnnouncedPlans memory("/cal/");
    memory.Add(kDay, {"a"});
    EXPECT_TRUE(memory.On(kDay + 1).empty());
    memory.Add(kDay + 1, {"b"});
    EXPECT_EQ(memory.On(kDay + 1), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(memory.On(kDay).empty());
}

TEST_F(AnnouncedPlansTest, EachFolderHasItsOwnMemory) {
    AnnouncedPlans("/cal/one/").Add(kDay, {"a"});
    EXPECT_TRUE(AnnouncedPlans("/cal/two/").On(kDay).empty());
    EXPECT_NE(AnnouncedPlans("/cal/one/").Path(), AnnouncedPlans("/cal/two/").Path());
}

TEST_F(AnnouncedPlansTest, AStateFolderThatCannotBeWrittenLosesOnlyTheMemory) {
    fs::create_directories(state_.PathOf("zelvanto"));
    fs::permissions(state_.PathOf("zelvanto"), fs::perms::owner_read | fs::perms::owner_exec);
    AnnouncedPlans memory("/cal/");
    EXPECT_NO_THROW(memory.Add(kDay, {"a"}));
    fs::permissions(state_.PathOf("zelvanto"), fs::perms::owner_all);
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
    EXPECT_TRUE(memory.On(kDay).empty());
}

}  // namespace
}  // namespace zv::test
