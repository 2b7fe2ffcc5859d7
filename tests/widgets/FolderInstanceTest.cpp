#include "TestApplication.h"

#include "platform/widgets/FolderInstance.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace zv::test {
namespace {

// Sets an environment variable (or removes it, with no value) for a scope.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentValue() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FolderInstanceTest, LockFolderIsTheUsersOwnWhateverTheRuntimeFolderSays) {
    TestApplication();
    const QString folder = FolderInstance::LockFolder();
    ASSERT_FALSE(folder.isEmpty());
    struct stat st;
    ASSERT_EQ(::lstat(folder.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::getuid());
    if (folder != QStringLiteral("/run/user/%1").arg(::getuid())) {
        EXPECT_EQ(st.st_mode & 077, 0u) << folder.toStdString();
    }

    TempFolder runtime;
    {
        EnvironmentValue other("XDG_RUNTIME_DIR", runtime.Dir());
        EXPECT_EQ(FolderInstance::LockFolder(), folder);
    }
    {
        EnvironmentValue none("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_EQ(FolderInstance::LockFolder(), folder);
    }
    EXPECT_TRUE(runtime.Names().empty());
}

TEST(FolderInstanceTest, EveryPathToAFolderHasItsKeyAndOtherFoldersOthers) {
    TempFolder folder, other;
    std::filesystem::create_symlink(folder.Dir(), other.PathOf("link"));
    const QString key = FolderInstance::KeyOf("korvel", folder.Dir());
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(FolderInstance::KeyOf("korvel", other.PathOf("link")), key);
    EXPECT_NE(FolderInstance::KeyOf("korvel", other.Dir()), key);
    EXPECT_NE(FolderInstance::KeyOf("brimsel", folder.Dir()), key);
    EXPECT_TRUE(FolderInstance::KeyOf("korvel", folder.PathOf("missing")).isEmpty());
}

TEST(FolderInstanceTest, AClaimLiesInTheLockFolderAndGoesWithTheCopy) {
    TestApplication();
    TempFolder folder;
    const QString claim = FolderInstance::LockFolder() + '/' + FolderInstance::KeyOf("korvel", folder.Dir());
    {
        FolderInstance instance("korvel", folder.Dir());
        ASSERT_EQ(instance.Take(), FolderInstance::Claim::First);
        EXPECT_TRUE(QFileInfo::exists(claim + ".lock"));
        EXPECT_TRUE(QFileInfo(claim + ".socket").exists());
    }
    EXPECT_FALSE(QFileInfo::exists(claim + ".lock"));
    EXPECT_FALSE(QFileInfo::exists(claim + ".socket"));
    EXPECT_TRUE(folder.Names().empty());
}

struct TokenRow {
    const char* name;
    std::optional<std::string> token;    // the later copy's XDG_ACTIVATION_TOKEN
    std::optional<std::string> wayland;  // its WAYLAND_DISPLAY
    const char* handedOn;
};
using test::PrintTo;

class LaterCopy : public testing::TestWithParam<TokenRow> {};

// The later copy runs on a thread of its own, as in a process of its own:
// it waits for the answer while the first copy's event loop runs here.
TEST_P(LaterCopy, HandsItsActivationTokenToTheFirst) {
    TestApplication();
    TempFolder folder;
    FolderInstance first("korvel", folder.Dir());
    ASSERT_EQ(first.Take(), FolderInstance::Claim::First);
    int requests = 0;
    QString token;
    first.OnShowRequest([&](const QString& given) {
        ++requests;
        token = given;
    });
    EnvironmentValue launcherToken("XDG_ACTIVATION_TOKEN", GetParam().token);
    EnvironmentValue compositor("WAYLAND_DISPLAY", GetParam().wayland);
    std::atomic<int> claim{-1};
    std::thread later([&] {
        FolderInstance second("korvel", folder.Dir());
        claim = static_cast<int>(second.Take());
    });
    const bool answered = WaitUntil([&] { return claim != -1; }, 10000);
    later.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(claim, static_cast<int>(FolderInstance::Claim::AnotherRuns));
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(token.toStdString(), GetParam().handedOn);
}

INSTANTIATE_TEST_SUITE_P(FolderInstanceTest, LaterCopy,
                         testing::Values(TokenRow{"WithAToken", "weston-1234_TIME5", std::nullopt, "weston-1234_TIME5"},
                                         TokenRow{"WithoutAToken", std::nullopt, std::nullopt, ""},
                                         TokenRow{"WithAnEmptyToken", "", std::nullopt, ""},
                                         // The compositor's own token is asked for (tested under sway): one
                                         // that is gone gives none, and the request still goes.
                                         TokenRow{"WithoutATokenNorCompositor", std::nullopt, "/nonexistent/wayland-0",
                                                  ""}),
                         RowName{});

}  // namespace
}  // namespace zv::test
