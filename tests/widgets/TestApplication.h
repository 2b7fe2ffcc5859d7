#pragma once
// One application object per test process, made the way the programs make it.

#include "platform/widgets/Application.h"

namespace zv::test {

inline Application& TestApplication() {
    static int argc = 1;
    static char name[] = "widgets_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt Test's input devices would outlive it at exit.
    static auto* app = [] {
        auto* made = new Application(argc, argv, "Zelvanto");
        made->WaitForFonts();
        return made;
    }();
    return *app;
}

}  // namespace zv::test
