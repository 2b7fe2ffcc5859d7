#pragma once
// What the main window's and the About window's tests share: a base folder
// with pictures whose every pixel is predictable, today pinned, the current
// folder moved into the base folder, and mouse input through the window
// system's path (so labels over the picture take their events and a double
// click arrives as Qt delivers it).

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/AboutWindow.h"
#include "forms/EntryDialog.h"
#include "forms/MainWindow.h"
#include "forms/PictureControl.h"
#include "forms/SettingsDialog.h"
#include "forms/SlotLabel.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/LineFile.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WidgetText.h"
#include "settings/OptionFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/widgets/TestApplication.h"

namespace zv::test {

// ---- the pictures ----
// A 260 x 330 wallpaper of one colour and a panel sheet of 30 x 20 cells whose
// masks are black, so a stamped cell is exactly its glyph(s).
inline constexpr int kWallWidth = 260;
inline constexpr int kWallHeight = 330;
inline constexpr int kCellWidth = 30;
inline constexpr int kCellHeight = 20;
inline constexpr int kCalendarX = 15;  // the defaults
inline constexpr int kCalendarY = 20;

inline QRgb WallColour() { return qRgb(0x20, 0x40, 0x60); }
inline QRgb OrdinaryGlyph(int day) { return qRgb(day * 8, 0x80, 0x00); }
inline QRgb HolidayGlyph(int day) { return qRgb(day * 8, 0x00, 0x80); }
inline QRgb OrdinaryMark() { return qRgb(0x00, 0x00, 0x3F); }
inline QRgb HolidayMark() { return qRgb(0x00, 0x3F, 0x00); }
inline QRgb Selected(QRgb glyph, QRgb mark) { return glyph | mark; }

inline QImage PanelSheet() {
    QImage sheet(32 * kCellWidth, 3 * kCellHeight, QImage::Format_RGB32);
    sheet.fill(Qt::black);  // the mask row stays black
    for (int y = 0; y < 2 * kCellHeight; ++y) {
        for (int x = 0; x < 32 * kCellWidth; ++x) {
            const int column = x / kCellWidth;
            const bool holidayRow = y >= kCellHeight;
            QRgb colour;
            if (column == 31)
                colour = holidayRow ? HolidayMark() : OrdinaryMark();
            else
                colour = holidayRow ? HolidayGlyph(column + 1) : OrdinaryGlyph(column + 1);
            sheet.setPixel(x, y, colour);
        }
    }
    return sheet;
}

// Where day d of the month (first weekday f, Sunday 0) lies on the picture.
inline QPoint CellCentre(int year, int month, int day) {
    const int first = DayOfWeek(EncodeDate(year, month, 1)) - 1;
    const int position = first + day - 1;
    return {kCalendarX + (position % 7) * kCellWidth + kCellWidth / 2,
            kCalendarY + (position / 7) * kCellHeight + kCellHeight / 2};
}

inline std::string DayNumber(int year, int month, int day) {
    return std::to_string(static_cast<long long>(EncodeDate(year, month, day)));
}

// A plan line (cp932) from a UTF-8 text.
inline std::string PlanLine(int year, int month, int day, int leadDays, const char* utf8Text) {
    return DayNumber(year, month, day) + ":" + std::to_string(leadDays) + ":" + Sjis(utf8Text) + ":";
}

inline QString Utf8(const char* text) { return QString::fromUtf8(text); }

// ---- the base folder ----
// Korvel's folder: a base folder (also the current directory meanwhile, as
// Korvel runs in its own) with the pictures, Option.dat and the text files.
class CalendarFolder : public BaseFolder {
public:
    void WritePictures() const {
        QImage wall(kWallWidth, kWallHeight, QImage::Format_RGB32);
        wall.fill(WallColour());
        EXPECT_TRUE(wall.save(QtPath(PathOf("Wall.bmp")), "BMP"));
        EXPECT_TRUE(PanelSheet().save(QtPath(PathOf("Panel.bmp")), "BMP"));
    }
    // Option.dat with the defaults, the wallpaper a bitmap, then change.
    void WriteOptions(const std::function<void(OptionValues&)>& change = {}) const {
        OptionValues values = DefaultOptionValues(Dir());
        values.WallFileName = PathOf("Wall.bmp");
        values.WindowLeft = 40;
        values.WindowTop = 30;
        if (change) change(values);
        WriteOptionFile(PathOf(kOptionFileName), values);
    }
    void WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
        WriteLineFile(PathOf(name), lines);
    }
    std::vector<std::string> ReadLines(const std::string& name) const { return ReadLineFile(PathOf(name)); }
};

// ---- the fixture ----
// Today is Wednesday 12 June 2024: the month starts on a Saturday and fills
// six weeks, Saturdays and Sundays are holidays by default.
inline constexpr int kYear = 2024, kMonth = 6, kToday = 12;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        SetTodayForTesting([] { return EncodeDate(kYear, kMonth, kToday); });
        folder_.WritePictures();
        folder_.WriteOptions();
        folder_.WriteLines("Help.TXT", {Sjis("ヘルプ")});
    }
    void TearDown() override {
        window_.reset();
        SetTodayForTesting(nullptr);
    }

    TFormMain& Open() {
        window_ = std::make_unique<TFormMain>();
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }
    TFormMain& Window() { return *window_; }

    // Mouse input at client (= picture) coordinates, through the window.
    QWindow* Handle() { return window_->windowHandle(); }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(Handle(), at);
        QTest::mouseClick(Handle(), button, {}, at);
    }
    void DoubleClick(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(Handle(), at);
        QTest::mouseDClick(Handle(), button, {}, at);
    }

    QString Caption() { return window_->windowTitle(); }
    QRgb PictureAt(QPoint at) { return window_->ImageFront->Picture().pixel(at); }
    QRgb PictureAtDay(int day) {
        return PictureAt(CellCentre(window_->State().SelectedYear, window_->State().SelectedMonth, day));
    }

    CalendarFolder folder_;
    ExceptionBoxRecorder boxes_;
    MessageBoxScript messages_;

private:
    std::unique_ptr<TFormMain> window_;
};

// ---- modal dialogs ----
// Waits, inside the dialog's own event loop, for the next modal dialog to
// show, lets inspect look at it, then rejects it. Gives up after a while so
// that a dialog that never opens fails the test instead of hanging it.
class DialogCloser {
public:
    explicit DialogCloser(std::function<void(QDialog&)> inspect = {}) : inspect_(std::move(inspect)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    bool Closed() const { return closed_; }
    const QString& ClassName() const { return className_; }

private:
    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (++polls_ > 2000) timer_.stop();
            return;
        }
        timer_.stop();
        className_ = QString::fromLatin1(dialog->metaObject()->className());
        if (inspect_) inspect_(*dialog);
        dialog->reject();
        closed_ = true;
    }

    std::function<void(QDialog&)> inspect_;
    QTimer timer_;
    int polls_ = 0;
    bool closed_ = false;
    QString className_;
};

// Runs act on a modal dialog once `ready` finds it up, inside the dialog's
// modal loop; afterwards closes it if act left it open, so it never stays
// behind the test. Gives up after about ten seconds, so a dialog that never
// opens fails the test instead of hanging it.
template <class Dialog>
class ModalDialogDriver {
public:
    // ready: the dialog when it is shown and ready for act, else nullptr.
    ModalDialogDriver(std::function<Dialog*()> ready, std::function<void(Dialog&)> act)
        : ready_(std::move(ready)), act_(std::move(act)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    bool Ran() const { return ran_; }

private:
    void Poll() {
        Dialog* dialog = ready_();
        if (dialog == nullptr) {
            if (++polls_ > 2000) timer_.stop();
            return;
        }
        timer_.stop();
        ran_ = true;
        QPointer<Dialog> watched(dialog);
        act_(*dialog);
        if (watched && watched->isVisible()) watched->close();
    }

    std::function<Dialog*()> ready_;
    std::function<void(Dialog&)> act_;
    QTimer timer_;
    int polls_ = 0;
    bool ran_ = false;
};

}  // namespace zv::test
