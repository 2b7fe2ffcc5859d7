#pragma once
// Korvel's main window: the composed calendar picture filling the client
// area, the two schedule slot labels over it and the pop-up menu. The
// calendar state it holds does the work; the window holds the controls,
// applies what the state tells them and runs every event through the guard.

#include <QString>
#include <QWidget>

#include <array>
#include <future>
#include <memory>
#include <optional>

#include "calendar/CalendarControls.h"
#include "calendar/CalendarState.h"
#include "services/DesktopOptions.h"

class QAction;
class QMenu;
class QFileSystemWatcher;
class QTimer;

namespace zv {

class DayTurnWatch;
class PlanReminders;
class TFormInfo;
class SyncScheduler;
class TPictureControl;
class TSlotLabel;
class WallpaperPreload;

class TFormMain : public QWidget, private CalendarControls {
    Q_OBJECT
public:
    // Builds the controls at their design values, then runs FormCreate; a
    // failure there is shown and the window is created all the same.
    TFormMain();
    ~TFormMain() override;
    // False while the watch of Plan.txt sleeps until the system reports a change.
    bool PlanWatchAwake() const;

    // ---- controls ----
    TPictureControl* ImageFront = nullptr;
    TSlotLabel* Label1 = nullptr;
    TSlotLabel* Label2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N4 = nullptr;    // 今日の表示
    QAction* N2 = nullptr;    // 次の月
    QAction* N3 = nullptr;    // 前の月
    QMenu* N5 = nullptr;      // タイトルバー表示
    QAction* N5S1 = nullptr;  // 表示
    QAction* N5S2 = nullptr;  // 非表示
    QAction* N1 = nullptr;    // 環境設定
    QAction* About1 = nullptr;
    QAction* Exit1 = nullptr;

    // What the window shows, for reading; only its own operations change it.
    const TCalendarState& State() const { return state_; }
    // The About window while it exists (State().InfoCreated), for tests.
    TFormInfo* AboutWindow() const { return aboutWindow_; }

    // ---- handlers of the title bar items and the exit item ----
    void N5S1Click();
    void N5S2Click();
    void Exit1Click();

    // A second copy started in this folder asks for the window, with the
    // activation token it was started with (Wayland; empty without one).
    void ComeToFront(const QString& activationToken = {});
    // A signal or the session's end: closes as the close box does; when the
    // settings cannot be saved (the box has said so) the program ends all
    // the same.
    void CloseOnStopRequest();

    // The desktop switches as Korvel.ini held them when last read.
    const DesktopOptions& Desktop() const { return desktop_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // The picture's keys (they reach the window when the picture has the focus).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void BuildPopupMenu();
    void ConnectEvents();
    void PictureMouseDown(Qt::MouseButton button, QPoint position, QPoint screenPosition);
    void PopupOnRightButton(Qt::MouseButton button, QPoint position, QPoint screenPosition);
    void PictureMouseMove(QPoint position);
    void PlanWatchTimer();
    // Starts the looks at Plan.txt when they sleep.
    void WakePlanWatch();
    // Has the system report changes of the folder and of Plan.txt.
    void WatchPlanPaths();
    // What a key does: true when it was one of the window's.
    bool PictureKey(const QKeyEvent& event);
    // The pop-up menu where the selected day is, as the Menu key opens it.
    void PopupAtSelectedDay();
    // The focus mark and the screen reader's date follow the selection.
    void SelectionShown();

    // ---- living on the desktop: reminders, the day's turn, pinning ----
    void StartDesktopServices();
    // The desktop page's switches: stored in Korvel.ini, the autostart
    // entry written or removed, the window pinned or not.
    void ApplyDesktopOptions(const DesktopOptions& options);
    void DayTurned(double from, double to);
    void ReminderChosen(double day, const QString& activationToken);
    void SetPinned(bool pinned);
    // CalDAV sync when Korvel.ini's [Sync] names a server: rounds at start,
    // after each change of Plan.txt, every interval, never under a modal window.
    void StartSync();
    // The slots' hints end with what the last round did, while sync is on.
    void ShowSyncHints();

    // ---- CalendarControls ----
    void SetCaption(const std::string& caption) override;
    void ShowPicture(const Raster& picture) override;
    void SetClientSize(std::int32_t width, std::int32_t height) override;
    void SetPictureHint(const std::string& hint) override;
    void ApplySlotLabel(int slot, const SlotLabelState& label) override;
    void SetSlotText(int slot, const std::string& caption, bool bold) override;
    std::int32_t WindowLeft() const override;
    std::int32_t WindowTop() const override;
    QPoint SavedPosition() const;
    void SetWindowLeft(std::int32_t left) override;
    void SetWindowTop(std::int32_t top) override;
    std::optional<StringList> RunEntryDialog() override;
    std::optional<ChosenSettings> RunSettingsDialog() override;
    void ShowDamagedFileKept(const std::string& copyPath) override;
    void ShowPlanFileNotice(const std::string& text) override;
    void CreateAboutWindow() override;
    void ShowAboutWindow() override;
    void FreeAboutWindow() override;

    // Switches the frame on or off in place: the top-left corner stays.
    void SetTitleBarShown(bool shown);
    TSlotLabel* SlotLabel(int slot) const { return slot == 1 ? Label1 : Label2; }

    TFormInfo* aboutWindow_ = nullptr;  // a child of the window, so freed with it at the latest
    TCalendarState state_;
    bool closed_ = false;    // FormClose has run: the state is freed
    bool stopping_ = false;  // a stop request closes the window: nothing is asked
    // The position the settings gave (0, 0 without them): what is saved where
    // the window system does not tell the window's position.
    QPoint positionRead_;
    bool positionAsked_ = false;  // the settings gave a position
    // Where the window manager put the window when it came on screen.
    std::optional<QPoint> placedAt_;
    // Where the picture lay inside the frame before the title bar went.
    QPoint frameOffset_;
    // Looks at Plan.txt for changes by other programs while no dialog is
    // open; it runs only from a reported change until it is taken in.
    QTimer* planWatch_ = nullptr;
    QFileSystemWatcher* planFiles_ = nullptr;
    // The line order's set-up, made on a thread of its own after the start
    // so that the entry dialog's first close does not wait for it.
    std::future<void> lineOrderReady_;
    DesktopOptions desktop_;
    PlanReminders* reminders_ = nullptr;
    DayTurnWatch* dayTurn_ = nullptr;
    SyncScheduler* sync_ = nullptr;
    std::array<QString, 2> slotHints_;  // the hints the calendar state gave
    // The day a turn came from while a dialog was open (0: none): followed
    // once the dialogs have closed.
    double pendingTurnFrom_ = 0;
};

// What the main window reads first, begun before the application object:
// the wallpaper of the folder it runs in (the current one), decoded on
// another processor while Qt reaches the window system. Made before the
// window and kept until the window is made.
class TFormMainAhead {
public:
    TFormMainAhead();
    ~TFormMainAhead();
    TFormMainAhead(const TFormMainAhead&) = delete;
    TFormMainAhead& operator=(const TFormMainAhead&) = delete;

private:
    std::unique_ptr<WallpaperPreload> wallpaper_;
};

}  // namespace zv
