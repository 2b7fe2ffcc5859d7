#pragma once
// Korvel's settings dialog. It copies the main window's settings into its
// controls when it is created and hands back what the user applied; taking
// them in, saving the settings file and the refresh are the calendar
// state's, after the dialog has closed.

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calendar/CalendarState.h"
#include "calendar/SlotLabelState.h"
#include "services/DesktopOptions.h"
#include "settings/SpinSetting.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace zv {

class CalDavDiscovery;
class DavClient;
class SyncScheduler;
class TSlotLabel;
class TUpDown;

class TFormOption : public QDialog {
    Q_OBJECT
public:
    // imageFrontSize: the main picture's size, which bounds the calendar position.
    TFormOption(const TCalendarState& main, QSize imageFrontSize, QWidget* owner);
    ~TFormOption() override;

    QTabWidget* PageControl1;
    std::array<QWidget*, 7> TabSheet{};     // TabSheet1 .. TabSheet7
    std::array<QCheckBox*, 7> CheckBoxK{};  // CheckBoxK1 .. CheckBoxK7, Sunday first
    QCheckBox* CheckBoxK8 = nullptr;        // national holidays
    QLabel* LabelH1;
    QLabel* LabelH2;
    QScrollBar* ScrollBarH1;
    QScrollBar* ScrollBarH2;
    std::array<QLineEdit*, 8> EditH{};  // EditH1 .. EditH8
    std::array<TUpDown*, 8> UpDownH{};  // UpDownH1 .. UpDownH8
    QLineEdit* EditF1;
    QLineEdit* EditF2;
    QPushButton* ButtonF1;
    QPushButton* ButtonF2;
    QLineEdit* EditY1;
    QLineEdit* EditY2;
    TUpDown* UpDownY1;
    TUpDown* UpDownY2;
    QRadioButton* RadioButtonY1;
    QRadioButton* RadioButtonY2;
    QFrame* Bevel1;
    TSlotLabel* LabelY1;
    TSlotLabel* LabelY2;
    // Under the samples: the wallpaper where the selected slot's label lies
    // on the calendar, so a sample shows its text as the calendar will.
    QLabel* SampleBackdrop;
    QPushButton* ButtonY1;
    QCheckBox* CheckBoxY1;
    QPushButton* ButtonY2;
    QLineEdit* EditD1;
    TUpDown* UpDownD1;
    // The iCalendar page: plans out to another calendar and in from one.
    QLabel* LabelI1;
    QPushButton* ButtonI1;  // 「iCalendar に書き出し…」
    QPushButton* ButtonI2;  // 「iCalendar を読み込み…」
    QLabel* LabelI2;        // what the last of them did
    // Below them, CalDAV sync: Korvel.ini's [Sync] and the password.
    QLineEdit* EditS1;      // server address
    QLineEdit* EditS2;      // user
    QLineEdit* EditS3;      // password (to the secret service, never to a file)
    QPushButton* ButtonS1;  // 「接続して予定表を探す」
    QComboBox* ComboBoxS1;  // the calendars found
    QPushButton* ButtonS2;  // 「今すぐ同期」
    QLabel* LabelS1;        // the last sync time or the last error
    // The desktop page: Korvel.ini's [Desktop] switches.
    QCheckBox* CheckBoxW1;  // 「予定を通知する」
    QCheckBox* CheckBoxW2;  // 「ログイン時に起動」, shown where the launcher is installed
    QCheckBox* CheckBoxW3;  // 「デスクトップに固定」
    QLabel* LabelW1;        // what pinning can do on this desktop
    QPushButton* Button1;
    QPushButton* Button2;

    // What each sample shows: font, colours and transparency of its slot label.
    const SlotLabelState& Sample(int slot) const { return samples_[slot - 1]; }
    // What the user applied (Button1); nothing while open or when cancelled.
    const std::optional<ChosenSettings>& Chosen() const { return chosen_; }
    // The desktop page's switches as applied; nothing when cancelled.
    const std::optional<DesktopOptions>& ChosenDesktop() const { return chosenDesktop_; }

    void FormCreate();
    void LoadFromMain();
    void Button1Click();
    void Button2Click();
    void ScrollBarH1Change();
    void ScrollBarH2Change();
    void ButtonF1Click();
    void ButtonF2Click();
    void ButtonY1Click();
    void ButtonY2Click();
    void RadioButtonY1Click();
    void RadioButtonY2Click();
    void CheckBoxY1Click();
    void ButtonI1Click();
    void ButtonI2Click();
    // The main window's sync, shown and driven by the page; none: the page
    // only edits Korvel.ini.
    void SetSync(SyncScheduler* sync);
    void ButtonS1Click();
    void ButtonS2Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A spin control and the setting it edits.
    struct Spin {
        TUpDown* control;
        std::variant<std::int16_t*, std::int32_t*> field;
        SpinSetting setting{};

        std::int32_t Value() const;
        void Store(std::int32_t value) const;
    };

    void CreateControls();
    void CreateHolidayPage();
    void CreatePositionPage();
    void CreateFilePage();
    void CreateSlotPage();
    void CreateKeepPage();
    void CreateIcsPage();
    void CreateSyncControls();
    void ShowSyncState();
    // The page's server, user and calendar into Korvel.ini and the sync
    // (on 「適用して終了」 and 「今すぐ同期」).
    void StoreSyncSettings();
    void CreateDesktopPage();
    void LoadDesktopPage();
    // The switches as the page shows them, over what Korvel.ini holds.
    DesktopOptions ReadDesktopPage() const;
    void ConnectEvents();

    // false when the picture is too small for any calendar position.
    bool LoadScrollBar(QScrollBar* bar, std::int64_t upperEnd, std::int32_t position);
    // The sample takes a copy of the slot label's font, colours and transparency.
    void LoadSample(int slot, const SlotLabelState& from);
    void ShowSample(int slot);
    // Shows the slot's sample, its backdrop and its transparency.
    void SelectSample(int slot);
    int SelectedSlot() const;
    SlotLabelState& SelectedSample() { return samples_[SelectedSlot() - 1]; }
    TSlotLabel* SampleLabel(int slot) const { return slot == 1 ? LabelY1 : LabelY2; }
    bool ChooseFileInto(const QString& filterPairs, std::string& path, QLineEdit* edit);

    const TCalendarState& main_;
    QSize imageFrontSize_;
    // The settings the controls edit, from the main window's at the start.
    ChosenSettings edited_;
    std::optional<ChosenSettings> chosen_;
    std::optional<DesktopOptions> chosenDesktop_;

    // Every spin control of the dialog, loaded and applied alike.
    std::vector<Spin> spins_;
    bool xRangeValid_ = true, yRangeValid_ = true;
    std::array<SlotLabelState, 2> samples_;
    std::array<QPixmap, 2> backdrops_;          // SampleBackdrop's picture for each slot
    std::string wallFileName_, panelFileName_;  // file-system bytes, as EditF1 and EditF2 show them
    // Within one opening the file chooser starts at the last file chosen and
    // the colour chooser at the last colour.
    QString lastChosenFile_;
    SyncScheduler* sync_ = nullptr;
    DavClient* discoveryClient_ = nullptr;
    CalDavDiscovery* discovery_ = nullptr;
    QColor lastColor_ = Qt::black;
};

// The dialog while it is open; null otherwise.
extern TFormOption* FormOption;

}  // namespace zv
