#pragma once
// The settings dialog's iCalendar page over a real main window, opened as
// the main window's menu opens it, and closed before the window goes.

#include <QTabWidget>

#include <memory>

#include "forms/SettingsDialog.h"
#include "tests/gui/MainWindowSupport.h"

namespace zv::test {

class IcsPageTest : public MainWindowTest {
protected:
    // SYNC, when given, is the scheduler the page's sync buttons drive.
    TFormOption& OpenPage(SyncScheduler* sync = nullptr) {
        dialog_ = std::make_unique<TFormOption>(Window().State(), QSize(kWallWidth, kWallHeight), &Window());
        if (sync != nullptr) {
            dialog_->SetSync(sync);
        }
        dialog_->show();
        dialog_->PageControl1->setCurrentIndex(5);
        return *dialog_;
    }
    void TearDown() override {
        dialog_.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<TFormOption> dialog_;
};

}  // namespace zv::test
