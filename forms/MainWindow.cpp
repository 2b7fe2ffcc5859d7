#include "forms/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QMenu>
#include <QMoveEvent>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <filesystem>
#include <memory>

#include "calendar/WallpaperPreload.h"
#include "forms/AboutWindow.h"
#include "forms/DesignControls.h"
#include "forms/EntryDialog.h"
#include "forms/PictureControl.h"
#include "forms/SettingsDialog.h"
#include "forms/SlotLabel.h"
#include "interop/SyncScheduler.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/LineOrder.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/DayTurnWatch.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/JapaneseFonts.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/ProgramIcon.h"
#include "platform/widgets/WidgetText.h"
#include "platform/widgets/WindowPosition.h"
#include "services/AutostartEntry.h"
#include "services/DesktopPin.h"
#include "services/PlanReminders.h"
#include "settings/SyncSettings.h"

namespace zv {

namespace {

constexpr int kDesignClientWidth = 492;
constexpr int kDesignClientHeight = 508;
constexpr int kDesignPictureWidth = 240;
constexpr int kDesignPictureHeight = 313;
// How often Plan.txt is looked at while a change is being taken in: a
// change by another program shows after two looks have found it settled
// (and, when written in place, a second of holding still). Between changes
// the watch sleeps until the system reports one.
constexpr int kPlanWatchMs = 300;
// When the line order is set up, after the start.
constexpr int kPrepareLineOrderMs = 1000;

constexpr const char* kQuitWithoutSettings = "設定を保存できませんでした。設定を保存せずに終了しますか?";

// A fixed frame with the system menu and the close box only.
constexpr Qt::WindowFlags kFramedWindow =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// The picture alone: no caption, no frame.
constexpr Qt::WindowFlags kBorderlessWindow = Qt::Window | Qt::FramelessWindowHint;

// Clears a dialog's global when the dialog goes, however it goes.
template <class Dialog>
class DialogSlot {
public:
    DialogSlot(Dialog*& global, Dialog* dialog) : global_(global), dialog_(dialog) { global_ = dialog; }
    ~DialogSlot() { global_ = nullptr; }
    DialogSlot(const DialogSlot&) = delete;
    DialogSlot& operator=(const DialogSlot&) = delete;
    Dialog& operator*() const { return *dialog_; }

private:
    Dialog*& global_;
    std::unique_ptr<Dialog> dialog_;
};

}  // namespace

TFormMain::TFormMain() : QWidget(nullptr, kFramedWindow), state_(static_cast<CalendarControls&>(*this)) {
    BuildControls();
    BuildPopupMenu();
    ConnectEvents();
    Guard([this] { state_.FormCreate(); });
    planWatch_ = new QTimer(this);
    planWatch_->setInterval(kPlanWatchMs);
    connect(planWatch_, &QTimer::timeout, this, Guarded(this, &TFormMain::PlanWatchTimer));
    // The folder too: a file renamed over Plan.txt, Plan.txt under another
    // letter case and a file-sync tool's conflict copy show only there.
    planFiles_ = new QFileSystemWatcher(this);
    connect(planFiles_, &QFileSystemWatcher::directoryChanged, this, &TFormMain::WakePlanWatch);
    connect(planFiles_, &QFileSystemWatcher::fileChanged, this, &TFormMain::WakePlanWatch);
    WatchPlanPaths();
    // One look after the start, for what changed while loading.
    planWatch_->start();
    StartDesktopServices();
    // Once the start is over: a thread of its own during it would compete
    // with the first picture for the processor and the process's memory map.
    QTimer::singleShot(kPrepareLineOrderMs, this, [this] {
        lineOrderReady_ = std::async(std::launch::async, [] {
            try {
                PrepareLineOrder();
            } catch (...) {
                // The first sort meets the same failure and reports it.
            }
        });
    });
    StartSync();
    // Once the window is shown, while the window manager frames and maps
    // it: the slot fonts (and on the first use in the process the font
    // database) are loaded then rather than in the first paint.
    QTimer::singleShot(0, this, [this] {
        Label1->PrepareFont();
        Label2->PrepareFont();
    });
}

void TFormMain::StartSync() {
    sync_ = new SyncScheduler(state_.BaseDir, this);
    sync_->ModalOpen = [] { return QApplication::activeModalWidget() != nullptr; };
    connect(sync_, &SyncScheduler::StateChanged, this, &TFormMain::ShowSyncHints);
    sync_->Configure(ReadSyncSettings(state_.BaseDir));
    // What a round brings into Plan.txt reaches the window through the
    // plan watch, as another program's save does.
    sync_->Request();
}

TFormMain::~TFormMain() = default;

TFormMainAhead::TFormMainAhead() : wallpaper_(std::make_unique<WallpaperPreload>(CurrentDirWithSeparator())) {}

TFormMainAhead::~TFormMainAhead() = default;

void TFormMain::BuildControls() {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Zelvanto"));
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColorFromStored(kColorBtnFace));
    setPalette(colours);
    setAutoFillBackground(true);
    setFixedSize(kDesignClientWidth, kDesignClientHeight);

    // Creation order is stacking order: the labels lie over the picture.
    ImageFront = new TPictureControl(this);
    ImageFront->setObjectName(QStringLiteral("ImageFront"));
    ImageFront->setGeometry(0, 0, kDesignPictureWidth, kDesignPictureHeight);
    ImageFront->setAccessibleName(windowTitle());
    Label1 = new TSlotLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new TSlotLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    state_.ApplySlotLabels();
}

void TFormMain::BuildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N4 = AddMenuItem(PopupMenu1, "N4", "今日の表示");
    N2 = AddMenuItem(PopupMenu1, "N2", "次の月");
    N3 = AddMenuItem(PopupMenu1, "N3", "前の月");
    N5 = PopupMenu1->addMenu(TextFromUtf8("タイトルバー表示"));
    N5->setObjectName(QStringLiteral("N5"));
    N5->menuAction()->setObjectName(QStringLiteral("N5"));
    // Qt reads a menu's window title, not its item caption, to screen readers.
    PopupMenu1->setAccessibleName(TextFromUtf8("メニュー"));
    N5->setAccessibleName(N5->title());
    N5S1 = AddMenuItem(N5, "N5S1", "表示");
    N5S2 = AddMenuItem(N5, "N5S2", "非表示");
    N5S1->setCheckable(true);
    N5S2->setCheckable(true);
    N5S1->setChecked(true);
    N1 = AddMenuItem(PopupMenu1, "N1", "環境設定");
    About1 = AddMenuItem(PopupMenu1, "About1", "バージョン情報");
    Exit1 = AddMenuItem(PopupMenu1, "Exit1", "終了");
}

void TFormMain::ConnectEvents() {
    connect(ImageFront, &TPictureControl::MouseDown, this, Guarded(this, &TFormMain::PictureMouseDown));
    // The press has acted (a right click selects its day) before the menu
    // opens, and the menu opens even when the press failed.
    connect(ImageFront, &TPictureControl::MouseDown, this, &TFormMain::PopupOnRightButton);
    connect(ImageFront, &TPictureControl::MouseMove, this, Guarded(this, &TFormMain::PictureMouseMove));
    connect(ImageFront, &TPictureControl::DblClick, this, Guarded(&state_, &TCalendarState::ImageFrontDblClick));
    connect(Label1, &TSlotLabel::Clicked, this, Guarded(&state_, &TCalendarState::Label1Click));
    connect(Label2, &TSlotLabel::Clicked, this, Guarded(&state_, &TCalendarState::Label2Click));

    connect(N4, &QAction::triggered, this, Guarded(&state_, &TCalendarState::N4Click));
    connect(N2, &QAction::triggered, this, Guarded(&state_, &TCalendarState::N2Click));
    connect(N3, &QAction::triggered, this, Guarded(&state_, &TCalendarState::N3Click));
    connect(N5S1, &QAction::triggered, this, Guarded(this, &TFormMain::N5S1Click));
    connect(N5S2, &QAction::triggered, this, Guarded(this, &TFormMain::N5S2Click));
    connect(N1, &QAction::triggered, this, Guarded(&state_, &TCalendarState::N1Click));
    connect(About1, &QAction::triggered, this, Guarded(&state_, &TCalendarState::About1Click));
    connect(Exit1, &QAction::triggered, this, Guarded(this, &TFormMain::Exit1Click));
}

void TFormMain::PictureMouseDown(Qt::MouseButton, QPoint position, QPoint) {
    state_.ImageFrontMouseDown(position.x(), position.y());
}

void TFormMain::PopupOnRightButton(Qt::MouseButton button, QPoint, QPoint screenPosition) {
    if (button == Qt::RightButton) PopupMenu1->popup(screenPosition);
}

void TFormMain::PictureMouseMove(QPoint position) { state_.ImageFrontMouseMove(position.x(), position.y()); }

bool TFormMain::PlanWatchAwake() const { return planWatch_->isActive(); }

void TFormMain::WakePlanWatch() {
    if (!closed_ && !planWatch_->isActive()) planWatch_->start();
}

void TFormMain::WatchPlanPaths() {
    // A file renamed over Plan.txt ends the watch of the one it replaced.
    QStringList paths;
    const std::string folder =
        state_.BaseDir.size() > 1 ? state_.BaseDir.substr(0, state_.BaseDir.size() - 1) : std::string();
    std::error_code unreadable;
    if (std::filesystem::is_directory(folder, unreadable)) paths << TextFromPath(folder);
    const std::string plan = state_.PlanRecord.Known() ? state_.PlanRecord.Path() : std::string();
    if (!plan.empty() && FileExists(plan)) paths << TextFromPath(plan);
    const QStringList watched = planFiles_->files() + planFiles_->directories();
    for (const QString& path : paths)
        if (!watched.contains(path)) planFiles_->addPath(path);
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    bool used = false;
    Guard([&] { used = PictureKey(*event); });
    if (used)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool TFormMain::PictureKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        PopupAtSelectedDay();
        return true;
    }
    if (modifiers != Qt::NoModifier) return false;
    switch (event.key()) {
        case Qt::Key_Left: state_.MoveSelection(SelectionStep::PreviousDay); return true;
        case Qt::Key_Right: state_.MoveSelection(SelectionStep::NextDay); return true;
        case Qt::Key_Up: state_.MoveSelection(SelectionStep::PreviousWeek); return true;
        case Qt::Key_Down: state_.MoveSelection(SelectionStep::NextWeek); return true;
        case Qt::Key_PageUp: state_.MoveSelection(SelectionStep::PreviousMonth); return true;
        case Qt::Key_PageDown: state_.MoveSelection(SelectionStep::NextMonth); return true;
        case Qt::Key_Home: state_.MoveSelection(SelectionStep::Today); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: state_.EntryDialogForSelectedDay(); return true;
        case Qt::Key_Menu: PopupAtSelectedDay(); return true;
        case Qt::Key_F1: state_.About1Click(); return true;
        default: return false;
    }
}

void TFormMain::PopupAtSelectedDay() {
    const QRect cell = ImageFront->FocusMark();
    PopupMenu1->popup(ImageFront->mapToGlobal(cell.isEmpty() ? ImageFront->rect().center() : cell.center()));
}

void TFormMain::SelectionShown() {
    if (state_.CellWidth <= 0 || state_.CellHeight <= 0) return;  // nothing loaded: no cell to mark
    const WideRect cell = state_.SelectedCell();
    ImageFront->SetFocusMark(QRect(QPoint(static_cast<int>(cell.Left), static_cast<int>(cell.Top)),
                                   QPoint(static_cast<int>(cell.Right - 1), static_cast<int>(cell.Bottom - 1))));
    // Qt tells screen readers of each change (a name or description changed
    // event on the picture, which has the focus): the new day is read out.
    ImageFront->setAccessibleName(TextFromCp932(SpokenDate(state_.SelectedDate)));
    ImageFront->setAccessibleDescription(TextFromCp932(SpokenSlots(state_.Label1State, state_.Label2State)));
}

void TFormMain::PlanWatchTimer() {
    if (closed_) {
        planWatch_->stop();
        return;
    }
    // Not while a dialog or message box is open: the entry dialog works on a
    // copy of the plan list, and its closing merges on its own. The looks go
    // on until it closes, and so does a day turn that waits for it.
    if (QApplication::activeModalWidget() != nullptr) return;
    if (pendingTurnFrom_ != 0) {
        const double from = pendingTurnFrom_;
        pendingTurnFrom_ = 0;
        state_.TurnDay(from);
    }
    state_.WatchPlanFile();
    WatchPlanPaths();
    if (state_.PlanWatchIdle()) planWatch_->stop();
}

void TFormMain::StartDesktopServices() {
    desktop_ = LoadDesktopOptions(state_.BaseDir);
    reminders_ = new PlanReminders(state_.BaseDir, this);
    connect(reminders_, &PlanReminders::DayChosen, this, Guarded(this, &TFormMain::ReminderChosen));
    dayTurn_ = new DayTurnWatch(this);
    connect(dayTurn_, &DayTurnWatch::DayTurned, this, Guarded(this, &TFormMain::DayTurned));
    if (desktop_.Pinned) SetPinned(true);
    if (!desktop_.Reminders) return;
    // A long Plan.txt is still being made into lines: the first picture
    // does not wait for them, and the day's announcements come once the
    // start is over.
    if (!state_.PlansBeingSplit()) {
        reminders_->Announce(state_.Plans(), dayTurn_->Day());
        return;
    }
    QTimer::singleShot(kPrepareLineOrderMs, this, [this] {
        Guard([this] {
            if (!closed_ && desktop_.Reminders) reminders_->Announce(state_.Plans(), dayTurn_->Day());
        });
    });
}

void TFormMain::ApplyDesktopOptions(const DesktopOptions& options) {
    const bool wasPinned = desktop_.Pinned;
    desktop_ = options;
    SaveDesktopOptions(state_.BaseDir, options);
    if (options.Pinned != wasPinned) SetPinned(options.Pinned);
    SetStartAtLogin(options.StartAtLogin);
}

void TFormMain::DayTurned(double from, double to) {
    if (closed_) return;
    if (QApplication::activeModalWidget() != nullptr) {
        // The dialogs work on the selected day: it moves once they are gone.
        if (pendingTurnFrom_ == 0) pendingTurnFrom_ = from;
        WakePlanWatch();
    } else {
        state_.TurnDay(from);
    }
    if (desktop_.Reminders) reminders_->Announce(state_.Plans(), to);
}

void TFormMain::ReminderChosen(double day, const QString& activationToken) {
    if (closed_) return;
    // Qt's Wayland windows take the token from here when asked to come up.
    if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    ComeToFront();
    if (QApplication::activeModalWidget() == nullptr) state_.GoToDay(day);
}

void TFormMain::SetPinned(bool pinned) {
    if (!PinningPossible()) return;
    const Qt::WindowFlags flags = PinnedFlags(windowFlags(), pinned);
    QWindow* native = windowHandle();
    if (native != nullptr && isVisible()) {
        // As with the title bar: the native window stays, so the window
        // manager keeps it where it is.
        overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        const QPoint corner = pos();
        setWindowFlags(flags);
        move(corner);
        winId();  // the native window, to carry the states before it is mapped
    }
    SetPinnedStates(windowHandle(), pinned);
}

void TFormMain::N5S2Click() {
    N5S1->setChecked(false);
    N5S2->setChecked(true);
    // The picture alone fills the window: the outer size becomes the client size.
    SetTitleBarShown(false);
}

void TFormMain::N5S1Click() {
    N5S1->setChecked(true);
    N5S2->setChecked(false);
    SetTitleBarShown(true);
    // Without a wallpaper the window keeps the size it has rather than
    // shrinking to nothing.
    if (state_.WallWidth > 0 && state_.WallHeight > 0) SetClientSize(state_.WallWidth, state_.WallHeight);
}

void TFormMain::Exit1Click() { close(); }

void TFormMain::ComeToFront(const QString& activationToken) {
    if (isMinimized()) showNormal();
    show();
    raise();
    // A Wayland compositor raises and focuses only a window that shows it
    // a token the launcher made for the user's action; Qt hands on the one
    // in XDG_ACTIVATION_TOKEN at the next activation, and then clears it.
    if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    activateWindow();
}

void TFormMain::CloseOnStopRequest() {
    stopping_ = true;
    if (isVisible()) {
        close();
    } else {
        // Stopped while it was being made: close() would skip the close
        // event of a window never shown, and with it the settings' save.
        QCloseEvent event;
        QCoreApplication::sendEvent(this, &event);
    }
    if (closed_) return;
    closed_ = Guard([this] { state_.FreeState(); });
    QCoreApplication::exit(0);
}

void TFormMain::SetTitleBarShown(bool shown) {
    if (shown == !windowFlags().testFlag(Qt::FramelessWindowHint)) return;  // as it is already
    // Qt keeps a title for windows that ask for title hints, so the whole set
    // of flags is replaced, not only the frameless bit.
    const Qt::WindowFlags flags = PinnedFlags(shown ? kFramedWindow : kBorderlessWindow, desktop_.Pinned);
    QWindow* native = windowHandle();
    const bool wayland = !WindowPositionKnown();
    if (native == nullptr || !isVisible() || (QGuiApplication::platformName() != QLatin1String("xcb") && !wayland)) {
        const QPoint corner = pos();  // the outer top-left corner
        const bool visible = isVisible();
        // Changing the frame re-creates the native window, which hides it.
        setWindowFlags(flags);
        move(corner);
        if (visible) show();
        return;
    }
    if (wayland) {
        // The title bar is Qt's own drawing here, and the compositor keeps
        // the window where it is while it changes; a new native window
        // would be placed anew by the compositor, anywhere.
        // A frame without margins is the compositor's (sway's, KWin's): Qt
        // asks it for one only when the window is made, and merely stops
        // asking when the frame goes, which such a compositor ignores. The
        // window is then made anew without one; the title bar that comes
        // back later is Qt's, on the window where it is.
        const bool compositorFrame = !shown && native->frameMargins().isNull();
        overrideWindowFlags(flags);
        native->setFlags(flags);
        if (compositorFrame) {
            native->hide();
            native->show();
        }
        return;
    }
    // Under X11 the native window stays and only its decoration changes:
    // re-creating it makes the window manager place a new window, and
    // leaves Qt with a stale idea of where the window is (menus open far
    // from the pointer, a wrong position is saved).
    // Without a frame the outer corner is the picture's own: Qt may not yet
    // have heard that the frame is gone, and would still add its margins.
    const QPoint corner = shown ? geometry().topLeft() : frameGeometry().topLeft();
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        // XWayland's window manager (weston's, for one) reads a window's
        // decoration only when it maps the window, moves no window it has
        // mapped, and maps one again off its place (by its shadow's
        // margin). A new native window goes where it asks, as at the start:
        // its outer corner where the old one's was.
        hide();
        destroy();
        setWindowFlags(flags);
        move(corner);
        winId();
        if (desktop_.Pinned && PinningPossible()) SetPinnedStates(windowHandle(), true);
        show();
        return;
    }
    if (!shown) frameOffset_ = geometry().topLeft() - corner;
    overrideWindowFlags(flags);
    native->setFlags(flags);
    // The picture goes where the frame's corner was, and back inside the
    // frame by the frame's size (as it was before it went), so the outer
    // corner stays put through any number of switches. The window manager
    // tells the new frame's size only later; asking it to keep the corner
    // (north-west gravity) was found not to hold when a frame is added.
    setGeometry(QRect(corner + (shown ? frameOffset_ : QPoint()), size()));
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    // A settings file that cannot be written keeps the window open with
    // everything intact, unless the user chooses to quit without saving it
    // (a read-only Option.dat or folder would otherwise never let go).
    closed_ = Guard([this] { state_.FormClose(); });
    if (!closed_ && !stopping_ && AskOkCancel(kQuitWithoutSettings, "終了", this))
        closed_ = Guard([this] { state_.FreeState(); });
    if (closed_)
        event->accept();
    else
        event->ignore();
}

// ---- CalendarControls ----

void TFormMain::SetCaption(const std::string& caption) {
    setWindowTitle(TextFromCp932(caption));
    // Until a month is shown the picture is named by the caption; then by
    // the selected day with its weekday.
    ImageFront->setAccessibleName(windowTitle());
}

void TFormMain::ShowPicture(const Raster& picture) { ImageFront->ShowPicture(picture); }

void TFormMain::SetClientSize(std::int32_t width, std::int32_t height) {
    ImageFront->resize(width, height);
    setFixedSize(width, height);
}

void TFormMain::SetPictureHint(const std::string& hint) {
    const QString text = TextFromCp932(hint);
    // Qt renews a tip that is up when the pointer rests again, but leaves
    // one up when the new hint is empty: the last holiday's name would stay
    // over a working day. Only the picture's own tip goes.
    if (text.isEmpty() && QToolTip::isVisible() && QToolTip::text() == ImageFront->toolTip()) QToolTip::hideText();
    ImageFront->setToolTip(text);
}

void TFormMain::ApplySlotLabel(int slot, const SlotLabelState& label) {
    SlotLabel(slot)->ApplyLook(label);
    slotHints_[slot - 1] = SlotLabel(slot)->toolTip();
    ShowSyncHints();
}

void TFormMain::ShowSyncHints() {
    const bool on = sync_ != nullptr && sync_->State().Enabled;
    for (int slot = 1; slot <= 2; ++slot) {
        if (SlotLabel(slot) == nullptr) continue;
        const QString& hint = slotHints_[slot - 1];
        SlotLabel(slot)->setToolTip(on ? hint + '\n' + SyncScheduler::Summary(sync_->State()) : hint);
    }
}

void TFormMain::SetSlotText(int slot, const std::string& caption, bool bold) {
    SlotLabel(slot)->ShowText(caption, bold);
    // A refresh ends with the second slot; a click on a slot changes its text.
    SelectionShown();
}

// Where the window system keeps the position to itself, the one read from
// the settings is the one saved: the user's position from a session that
// had it survives a session that has none.
// A window manager that places every window itself (sway, through
// XWayland) tells where it put the window, which is not the user's choice
// either: until the window moves from there, the position read is kept.
// One that honours the position read puts the window there, so nothing
// changes there; without a position read, the window manager's is saved.
std::int32_t TFormMain::WindowLeft() const { return SavedPosition().x(); }
std::int32_t TFormMain::WindowTop() const { return SavedPosition().y(); }

QPoint TFormMain::SavedPosition() const {
    if (!WindowPositionKnown() || (positionAsked_ && placedAt_ && pos() == *placedAt_)) return positionRead_;
    return pos();
}

void TFormMain::moveEvent(QMoveEvent* event) {
    // The window system's first word on the window's place: where the
    // window manager put it.
    if (!placedAt_ && event->spontaneous() && isVisible()) placedAt_ = pos();
    QWidget::moveEvent(event);
}

void TFormMain::SetWindowLeft(std::int32_t left) {
    positionAsked_ = true;
    positionRead_.setX(left);
    move(left, pos().y());
}

void TFormMain::SetWindowTop(std::int32_t top) {
    positionAsked_ = true;
    positionRead_.setY(top);
    move(pos().x(), top);
}

std::optional<StringList> TFormMain::RunEntryDialog() {
    DialogSlot<TFormInput> dialog(FormInput, new TFormInput(state_, this));
    (*dialog).exec();
    // A save that has to wait for Plan.txt to hold still is finished by the watch.
    WakePlanWatch();
    return (*dialog).Committed();
}

std::optional<ChosenSettings> TFormMain::RunSettingsDialog() {
    DialogSlot<TFormOption> dialog(FormOption, new TFormOption(state_, ImageFront->size(), this));
    (*dialog).SetSync(sync_);
    (*dialog).exec();
    WakePlanWatch();
    // A switch that cannot be applied (the autostart folder refuses the
    // entry) is shown, and the dialog's other settings still apply.
    if (const std::optional<DesktopOptions>& desktop = (*dialog).ChosenDesktop())
        Guard([&] { ApplyDesktopOptions(*desktop); });
    return (*dialog).Chosen();
}

void TFormMain::ShowDamagedFileKept(const std::string& copyPath) {
    ShowMessage(DamagedCopyMessage(copyPath), kDamagedCopyCaption, this);
}

void TFormMain::ShowPlanFileNotice(const std::string& text) { ShowMessage(text, kDamagedCopyCaption, this); }

// The state records whether the window exists (InfoCreated) and asks for
// it in order: created once, shown any number of times, freed at the close.
void TFormMain::CreateAboutWindow() { aboutWindow_ = new TFormInfo(state_.BaseDir, this); }

void TFormMain::ShowAboutWindow() { aboutWindow_->ShowInFront(); }

void TFormMain::FreeAboutWindow() {
    delete aboutWindow_;
    aboutWindow_ = nullptr;
}

}  // namespace zv
