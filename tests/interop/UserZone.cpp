// Every test of this program runs for a user in Tokyo, whatever the machine's
// zone: timed events land on the days and hours the tables expect.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace zv::test {
namespace {

class TokyoUser : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
    }
};

[[maybe_unused]] ::testing::Environment* const kTokyoUser = ::testing::AddGlobalTestEnvironment(new TokyoUser);

}  // namespace
}  // namespace zv::test
