// The settings dialog's desktop page over a real main window and base
// folder: the switches as Korvel.ini holds them, handed back when applied
// and stored by the main window into Korvel.ini's [Desktop] group (other
// groups kept, Option.dat in its old form), nothing when cancelled, and what
// the page says where the session cannot pin a window (the offscreen
// platform, as Wayland).
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "services/DesktopOptions.h"
#include "tests/gui/MainWindowSupport.h"
#include "tests/support/FileBytes.h"

namespace zv::test {
namespace {

class SettingsDialogDesktopTest : public MainWindowTest {
protected:
    TFormOption& OpenPage() {
        dialog_ = std::make_unique<TFormOption>(Window().State(), QSize(kWallWidth, kWallHeight), &Window());
        dialog_->FormCreate();
        dialog_->show();
        dialog_->PageControl1->setCurrentWidget(dialog_->TabSheet[6]);
        return *dialog_;
    }
    void TearDown() override {
        dialog_.reset();
        MainWindowTest::TearDown();
    }
    std::string Ini() const { return folder_.PathOf("Korvel.ini"); }

    std::unique_ptr<TFormOption> dialog_;
};

TEST_F(SettingsDialogDesktopTest, IsTheLastPageWithTheDefaultsOfAnOldFolder) {
    Open();
    TFormOption& dialog = OpenPage();
    EXPECT_EQ(dialog.PageControl1->tabText(dialog.PageControl1->indexOf(dialog.TabSheet[6])), Utf8("デスクトップ"));
    EXPECT_EQ(dialog.PageControl1->indexOf(dialog.TabSheet[6]), dialog.PageControl1->count() - 1);
    EXPECT_TRUE(dialog.CheckBoxW1->isChecked());
    EXPECT_FALSE(dialog.CheckBoxW3->isChecked());
    EXPECT_TRUE(Window().Desktop().Reminders);
    EXPECT_FALSE(std::filesystem::exists(Ini()));  // nothing written by looking
}

TEST_F(SettingsDialogDesktopTest, StartAtLoginIsHiddenWithoutAnInstalledLauncher) {
    Open();
    TFormOption& dialog = OpenPage();
    // The test program lies in the build tree, where no launcher is installed.
    EXPECT_FALSE(dialog.CheckBoxW2->isVisibleTo(dialog.TabSheet[6]));
}

TEST_F(SettingsDialogDesktopTest, APlatformThatCannotPinSaysSo) {
    Open();
    TFormOption& dialog = OpenPage();
    EXPECT_FALSE(dialog.CheckBoxW3->isEnabled());
    EXPECT_TRUE(dialog.LabelW1->text().contains(Utf8("固定できません")));
}

TEST_F(SettingsDialogDesktopTest, HandsTheSwitchesBackOnlyWhenApplied) {
    Open();
    TFormOption& dialog = OpenPage();
    dialog.CheckBoxW1->setChecked(false);
    dialog.Button2->click();
    EXPECT_FALSE(dialog.ChosenDesktop().has_value());
    TFormOption& again = OpenPage();
    again.CheckBoxW1->setChecked(false);
    again.Button1->click();
    ASSERT_TRUE(again.ChosenDesktop().has_value());
    EXPECT_FALSE(again.ChosenDesktop()->Reminders);
    EXPECT_FALSE(std::filesystem::exists(Ini()));  // the main window stores them
}

// Runs act on the settings dialog once the main window has it up.
struct SettingsDialogDriver : ModalDialogDriver<TFormOption> {
    explicit SettingsDialogDriver(std::function<void(TFormOption&)> act)
        : ModalDialogDriver([] { return FormOption && FormOption->isVisible() ? FormOption : nullptr; },
                            std::move(act)) {}
};

TEST_F(SettingsDialogDesktopTest, TheMainWindowStoresThemInKorvelIniKeepingItsOtherGroups) {
    WriteBytes(Ini(), "[Sync]\nUrl=https://example.invalid/\n");
    TFormMain& window = Open();
    SettingsDialogDriver driver([](TFormOption& dialog) {
        dialog.PageControl1->setCurrentWidget(dialog.TabSheet[6]);
        dialog.CheckBoxW1->setChecked(false);
        dialog.Button1->click();
    });
    window.N1->trigger();
    ASSERT_TRUE(driver.Ran());
    EXPECT_FALSE(window.Desktop().Reminders);
    const std::string text = ReadBytes(Ini());
    EXPECT_NE(text.find("Reminders=false"), std::string::npos) << text;
    EXPECT_NE(text.find("Url=https://example.invalid/"), std::string::npos) << text;
    EXPECT_FALSE(LoadDesktopOptions(folder_.Dir()).Reminders);
    // Option.dat keeps the old program's lines alone.
    for (const std::string& line : folder_.ReadLines(kOptionFileName))
        EXPECT_EQ(line.find("Reminders"), std::string::npos) << line;
}

}  // namespace
}  // namespace zv::test
