// Which window system Korvel asks for, from the session's environment.
#include <gtest/gtest.h>

#include <string>

#include "platform/widgets/PlatformChoice.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

struct ChoiceRow {
    const char* name;
    const char* qpa;
    const char* display;
    const char* waylandDisplay;
    const char* sessionType;
    const char* chosen;  // nullptr: Qt's own choice
};
using test::PrintTo;

class Choice : public testing::TestWithParam<ChoiceRow> {};

TEST_P(Choice, PrefersXWaylandOnlyWhereTheUserLeftTheChoice) {
    const ChoiceRow& row = GetParam();
    const char* chosen = PreferredPlatform(row.qpa, row.display, row.waylandDisplay, row.sessionType);
    EXPECT_EQ(chosen ? std::string(chosen) : std::string("(Qt's)"), row.chosen ? row.chosen : "(Qt's)");
}

INSTANTIATE_TEST_SUITE_P(
    PlatformChoice, Choice,
    testing::Values(ChoiceRow{"WaylandSessionWithXWayland", nullptr, ":1", "wayland-0", "wayland", "xcb;wayland"},
                    ChoiceRow{"WaylandDisplayAlone", nullptr, ":1", "wayland-0", nullptr, "xcb;wayland"},
                    ChoiceRow{"SessionTypeAlone", nullptr, ":1", nullptr, "wayland", "xcb;wayland"},
                    ChoiceRow{"UserAsksForWayland", "wayland", ":1", "wayland-0", "wayland", nullptr},
                    ChoiceRow{"UserAsksForX11", "xcb", ":1", "wayland-0", "wayland", nullptr},
                    ChoiceRow{"EmptyPlatformIsNoChoice", "", ":1", "wayland-0", "wayland", "xcb;wayland"},
                    ChoiceRow{"NoXWayland", nullptr, nullptr, "wayland-0", "wayland", nullptr},
                    ChoiceRow{"EmptyDisplay", nullptr, "", "wayland-0", "wayland", nullptr},
                    ChoiceRow{"X11Session", nullptr, ":0", nullptr, "x11", nullptr},
                    ChoiceRow{"X11SessionUnnamed", nullptr, ":0", "", "", nullptr}),
    RowName{});

}  // namespace
}  // namespace zv::test
