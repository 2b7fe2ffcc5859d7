#pragma once
// What the dialog tests share: the main window's state without a main window
// (its controls recorded by a fake), and waiting on the event loop.

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/CalendarControls.h"
#include "calendar/CalendarState.h"
#include "platform/texts/CodePage932.h"
#include "platform/widgets/ExceptionBox.h"
#include "tests/support/RowName.h"
#include "tests/support/WaitUntil.h"
#include "tests/widgets/TestApplication.h"

namespace zv::test {

// The main window's controls as the dialogs reach them: through the state.
class RecordingControls : public NoCalendarControls {
public:
    struct AppliedLabel {
        int slot;
        SlotLabelState label;
    };
    std::vector<AppliedLabel> applied;

    void ApplySlotLabel(int slot, const SlotLabelState& label) override { applied.push_back({slot, label}); }
};

// The calendar state a dialog is opened on.
struct MainState {
    RecordingControls controls;
    TCalendarState state{controls};

    // The day the main window has selected, as a click on it leaves it.
    void SelectDay(int year, int month, int day) {
        state.SelectedDate = EncodeDate(year, month, day);
        state.SelectedYear = static_cast<std::uint16_t>(year);
        state.SelectedMonth = static_cast<std::uint16_t>(month);
        state.SelectedDay = static_cast<std::uint16_t>(day);
    }
};

// What a dialog's test fixture holds: the state the dialog is opened on,
// the exception boxes recorded, and the dialog once made.
template <class Dialog, class Base = ::testing::Test>
class DialogOnState : public Base {
protected:
    void SetUp() override { TestApplication(); }

    MainState main_;
    ExceptionBoxRecorder boxes_;
    std::unique_ptr<Dialog> dialog_;
};

// A key pressed on one of a dialog's controls, named by its objectName.
struct KeyRow {
    const char* name;
    Qt::Key key;
    const char* focus;  // the control that has the focus
};

// Gives the control of row the focus and presses the key there; false when
// the dialog has no such control.
inline bool PressKeyOn(QWidget& dialog, const KeyRow& row) {
    auto* focus = dialog.findChild<QWidget*>(QString::fromLatin1(row.focus));
    if (focus == nullptr) return false;
    focus->setFocus();
    QTest::keyClick(focus, row.key);
    QTest::qWait(20);
    return true;
}

inline QString Qs(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace zv::test
