// The settings dialog's desktop page: reminders, start at login and the
// window pinned to the desktop. The switches live in Korvel.ini; the dialog
// hands them back and the main window applies them.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>

#include "forms/DesignControls.h"
#include "forms/SettingsDialog.h"
#include "platform/widgets/WidgetText.h"
#include "services/AutostartEntry.h"
#include "services/DesktopOptions.h"
#include "services/DesktopPin.h"

namespace zv {
namespace {

std::optional<std::string> Launcher() { return InstalledLauncher(ProgramFolder()); }

}  // namespace

void TFormOption::CreateDesktopPage() {
    QWidget* page = TabSheet[6];
    CheckBoxW1 = Placed(new QCheckBox(TextFromUtf8("今日の予定と近づいた予定を通知する"), page), "CheckBoxW1",
                        {16, 16, 497, 17});
    CheckBoxW2 = Placed(new QCheckBox(TextFromUtf8("ログイン時に起動"), page), "CheckBoxW2", {16, 44, 497, 17});
    // A build tree has no launcher to start: the switch would start nothing.
    CheckBoxW2->setVisible(Launcher().has_value());
    CheckBoxW3 =
        Placed(new QCheckBox(TextFromUtf8("デスクトップに固定 (ほかのウィンドウの下、すべてのワークスペース)"), page),
               "CheckBoxW3", {16, 72, 497, 17});
    LabelW1 = MakeLabel(page, "LabelW1", "", {36, 94, 477, 34});
    LabelW1->setWordWrap(true);
    if (!PinningPossible()) {
        CheckBoxW3->setEnabled(false);
        LabelW1->setText(
            TextFromUtf8("このデスクトップ (Wayland) ではウィンドウを固定できません。"
                         "X11 のセッションで使えます。"));
    }
    setTabOrder(CheckBoxW1, CheckBoxW2);
    setTabOrder(CheckBoxW2, CheckBoxW3);
}

void TFormOption::LoadDesktopPage() {
    const DesktopOptions options = LoadDesktopOptions(main_.BaseDir);
    CheckBoxW1->setChecked(options.Reminders);
    // The entry itself says whether Korvel starts at login: the user may
    // have removed it in the desktop's own settings.
    CheckBoxW2->setChecked(AutostartEntryExists());
    CheckBoxW3->setChecked(options.Pinned);
}

DesktopOptions TFormOption::ReadDesktopPage() const {
    DesktopOptions options = LoadDesktopOptions(main_.BaseDir);
    options.Reminders = CheckBoxW1->isChecked();
    if (PinningPossible()) options.Pinned = CheckBoxW3->isChecked();
    if (Launcher()) options.StartAtLogin = CheckBoxW2->isChecked();
    return options;
}

}  // namespace zv
