// The main of every GoogleTest program. Windows go to Qt's offscreen
// platform (none ever shows) and the locale is UTF-8 C (no user's locale
// leaks in). Each run (CTest starts one per test) gets a home,
// configuration, cache, data, state and runtime folder of its own, removed
// at the end: what the code under test keeps for "the user"
// (file-dialog history, locks, sockets, state) never reaches the real home or
// /tmp/runtime-*, and runs side by side never meet there. The programs they
// start inherit the same folders.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class OwnHome {
public:
    OwnHome() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zv-test.XXXXXX";
        if (!mkdtemp(pattern.data())) return;  // the tests then run with the folders they were given
        root_ = pattern;
        const fs::path home = root_ / "home";
        Set("HOME", home);
        Set("XDG_CONFIG_HOME", home / ".config");
        Set("XDG_CACHE_HOME", home / ".cache");
        Set("XDG_DATA_HOME", home / ".local/share");
        Set("XDG_STATE_HOME", home / ".local/state");
        const fs::path runtime = root_ / "run";
        std::error_code ignored;
        fs::create_directories(runtime, ignored);
        ::chmod(runtime.c_str(), 0700);  // Qt refuses a runtime folder others may enter
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~OwnHome() {
        if (root_.empty()) return;
        std::error_code ignored;
        // A test may have left a folder read-only: open it up before removing.
        for (auto it = fs::recursive_directory_iterator(root_, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(root_, ignored);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

private:
    static void Set(const char* name, const fs::path& folder) {
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        setenv(name, folder.c_str(), 1);
    }
    fs::path root_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    OwnHome home;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
