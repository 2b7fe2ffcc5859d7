// The settings dialog's iCalendar page: the plans out to a file another
// calendar reads, and such files into Plan.txt. The rules are interop's; the
// main window takes the saved Plan.txt in as it takes another program's.

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "forms/DesignControls.h"
#include "forms/SettingsDialog.h"
#include "forms/SettingsDialogChoosers.h"
#include "interop/PlanFolderTransfer.h"
#include "platform/texts/AtomicFile.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Files.h"
#include "platform/widgets/WidgetText.h"

namespace zv {
namespace {

constexpr const char* kIcsFilter = "iCalendar (*.ics)|*.ics|すべてのファイル(*.*)|*.*";

}  // namespace

void TFormOption::CreateIcsPage() {
    QWidget* page = TabSheet[5];
    LabelI1 = MakeLabel(page, "LabelI1",
                        "予定を iCalendar ファイル (.ics) に書き出して他のカレンダーで見たり、"
                        "他のカレンダーの予定を読み込んだりします",
                        {16, 6, 505, 30});
    LabelI1->setWordWrap(true);
    ButtonI1 = MakeButton(page, "ButtonI1", "iCalendar に書き出し…", {16, 38, 161, 25});
    ButtonI2 = MakeButton(page, "ButtonI2", "iCalendar を読み込み…", {192, 38, 161, 25});
    LabelI2 = MakeLabel(page, "LabelI2", "", {16, 66, 505, 34});
    LabelI2->setWordWrap(true);
    LabelI2->setAccessibleName(TextFromUtf8("結果"));
    setTabOrder(ButtonI1, ButtonI2);
    CreateSyncControls();
}

void TFormOption::ButtonI1Click() {
    const std::optional<QString> chosen =
        ChooseNewFile(this, TextFromUtf8(kIcsFilter), lastChosenFile_, QStringLiteral("ics"));
    if (!chosen) return;
    lastChosenFile_ = *chosen;
    // The plans the calendar shows, which are the ones it last saved or took in.
    const PlanExport done = ExportPlans(main_.Plans().Items());
    SaveFileAtomically(QFile::encodeName(*chosen).toStdString(), done.Calendar);
    LabelI2->setText(TextFromUtf8(ExportReport(done)));
}

void TFormOption::ButtonI2Click() {
    const std::optional<QString> chosen = ChooseExistingFile(this, TextFromUtf8(kIcsFilter), lastChosenFile_);
    if (!chosen) return;
    lastChosenFile_ = *chosen;
    const std::string path = QFile::encodeName(*chosen).toStdString();
    LabelI2->clear();
    const FolderImport done = ImportIntoFolder(main_.BaseDir, {{PathToUtf8Lossy(path), ReadWholeFile(path)}}, Today());
    LabelI2->setText(TextFromUtf8(ImportReport(done)));
}

}  // namespace zv
