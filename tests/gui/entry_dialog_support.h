#pragma once
// What the dialog tests share: the main window's state without a main window
// (its controls recorded by a fake), and waiting on the event loop.

#include <QApplication>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/CalendarControls.h"
#include "calendar/CalendarState.h"
#include "platform/texts/CodePage932.h"
#include "tests/widgets/TestApplication.h"

namespace zv::test {

// The main window's controls as the dialogs reach them: through the state.
class RecordingControls : public CalendarControls {
public:
    struct AppliedLabel {
        int slot;
        SlotLabelState label;
    };
    std::vector<AppliedLabel> applied;

    void SetCaption(const std::string&) override {}
    void ShowPicture(const Raster&) override {}
    void SetClientSize(std::int32_t, std::int32_t) override {}
    void ApplySlotLabel(int slot, const SlotLabelState& label) override { applied.push_back({slot, label}); }
    void SetSlotText(int, const std::string&, bool) override {}
    std::int32_t WindowLeft() const override { return 0; }
    std::int32_t WindowTop() const override { return 0; }
    void SetWindowLeft(std::int32_t) override {}
    void SetWindowTop(std::int32_t) override {}
    void RunEntryDialog() override {}
    void RunSettingsDialog() override {}
    void CreateAboutWindow() override {}
    void ShowAboutWindow() override {}
    void FreeAboutWindow() override {}
};

// The calendar state a dialog is opened on.
struct MainState {
    RecordingControls controls;
    TCalendarState state{controls};
};

inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

inline QString Qs(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace zv::test
