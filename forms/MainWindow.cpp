#include "forms/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <memory>

#include "forms/AboutWindow.h"
#include "forms/DesignControls.h"
#include "forms/EntryDialog.h"
#include "forms/PictureControl.h"
#include "forms/SettingsDialog.h"
#include "forms/SlotLabel.h"
#include "interop/SyncScheduler.h"
#include "platform/texts/LineFile.h"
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
// How often Plan.txt is looked at: a change by another program shows within
// about a second, after one more look has found it settled.
constexpr int kPlanWatchMs = 300;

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
    planWatch_->start();
    StartDesktopServices();
    StartSync();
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

void TFormMain::PlanWatchTimer() {
    // Not while a dialog or message box is open: the entry dialog works on a
    // copy of the plan list, and its closing merges on its own.
    if (closed_ || QApplication::activeModalWidget() != nullptr) return;
    if (pendingTurnFrom_ != 0) {
        const double from = pendingTurnFrom_;
        pendingTurnFrom_ = 0;
        state_.TurnDay(from);
    }
    state_.WatchPlanFile();
}

void TFormMain::StartDesktopServices() {
    desktop_ = LoadDesktopOptions(state_.BaseDir);
    reminders_ = new PlanReminders(state_.BaseDir, this);
    connect(reminders_, &PlanReminders::DayChosen, this, Guarded(this, &TFormMain::ReminderChosen));
    dayTurn_ = new DayTurnWatch(this);
    connect(dayTurn_, &DayTurnWatch::DayTurned, this, Guarded(this, &TFormMain::DayTurned));
    if (desktop_.Pinned) SetPinned(true);
    if (desktop_.Reminders) reminders_->Announce(state_.PlanList, dayTurn_->Day());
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
    } else {
        state_.TurnDay(from);
    }
    if (desktop_.Reminders) reminders_->Announce(state_.PlanList, to);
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
    const Raster& wall = state_.WallBitmap;
    if (!wall.Empty()) SetClientSize(wall.Width(), wall.Height());
}

void TFormMain::Exit1Click() { close(); }

void TFormMain::ComeToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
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
    if (native == nullptr || !isVisible() || QGuiApplication::platformName() != QLatin1String("xcb")) {
        const QPoint corner = pos();  // the outer top-left corner
        const bool visible = isVisible();
        // Changing the frame re-creates the native window, which hides it.
        setWindowFlags(flags);
        move(corner);
        if (visible) show();
        return;
    }
    // Under X11 the native window stays and only its decoration changes:
    // re-creating it makes the window manager place a new window, and
    // leaves Qt with a stale idea of where the window is (menus open far
    // from the pointer, a wrong position is saved).
    // Without a frame the outer corner is the picture's own: Qt may not yet
    // have heard that the frame is gone, and would still add its margins.
    const QPoint corner = shown ? geometry().topLeft() : frameGeometry().topLeft();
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
    // The picture shows the month of the selected day, which the caption names.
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
}

// Where the window system keeps the position to itself, the one read from
// the settings is the one saved: the user's position from a session that
// had it survives a session that has none.
std::int32_t TFormMain::WindowLeft() const { return WindowPositionKnown() ? pos().x() : positionRead_.x(); }
std::int32_t TFormMain::WindowTop() const { return WindowPositionKnown() ? pos().y() : positionRead_.y(); }

void TFormMain::SetWindowLeft(std::int32_t left) {
    positionRead_.setX(left);
    move(left, pos().y());
}

void TFormMain::SetWindowTop(std::int32_t top) {
    positionRead_.setY(top);
    move(pos().x(), top);
}

std::optional<StringList> TFormMain::RunEntryDialog() {
    DialogSlot<TFormInput> dialog(FormInput, new TFormInput(state_, this));
    (*dialog).exec();
    return (*dialog).Committed();
}

std::optional<ChosenSettings> TFormMain::RunSettingsDialog() {
    DialogSlot<TFormOption> dialog(FormOption, new TFormOption(state_, ImageFront->size(), this));
    (*dialog).SetSync(sync_);
    (*dialog).exec();
    // A switch that cannot be applied (the autostart folder refuses the
    // entry) is shown, and the dialog's other settings still apply.
    if (const std::optional<DesktopOptions>& desktop = (*dialog).ChosenDesktop())
        Guard([&] { ApplyDesktopOptions(*desktop); });
    return (*dialog).Chosen();
}

void TFormMain::ShowDamagedFileKept(const std::string& copyPath) {
    ShowMessage(std::string(kDamagedCopyKept) + TextFromPath(copyPath).toStdString(), kDamagedCopyCaption, this);
}

void TFormMain::ShowPlanFileNotice(const std::string& text) { ShowMessage(text, kDamagedCopyCaption, this); }

void TFormMain::CreateAboutWindow() { new TFormInfo(state_.BaseDir, this); }

void TFormMain::ShowAboutWindow() {
    if (FormInfo != nullptr) FormInfo->ShowInFront();
}

void TFormMain::FreeAboutWindow() { delete FormInfo; }

}  // namespace zv
