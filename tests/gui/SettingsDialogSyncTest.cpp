// CalDAV sync through the real main window and the iCalendar page, against
// a Radicale server the test starts: a round at start, 「接続して予定表を探す」
// listing the calendars, 「今すぐ同期」 bringing the server's plans into the
// calendar as another program's save does.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <fstream>

#include "interop/EventPlans.h"
#include "interop/SyncScheduler.h"
#include "platform/texts/NumberText.h"
#include "settings/SyncSettings.h"
#include "tests/gui/IcsPageSupport.h"
#include "tests/sync/Radicale.h"

namespace zv::test {
namespace {

std::string PlanOn(int day, const std::string& text) {
    return IntToStr(static_cast<std::int64_t>(EncodeDate(kYear, kMonth, day))) + ":0:" + text + ":";
}

class SettingsDialogSyncTest : public IcsPageTest {
protected:
    void SetUp() override {
        IcsPageTest::SetUp();
        ASSERT_TRUE(server_.Start());
    }
    TFormOption& OpenPage() { return IcsPageTest::OpenPage(Window().findChild<SyncScheduler*>()); }
    void NameServer() {
        SyncSettings settings;
        settings.Url = server_.Calendar().toString();
        WriteSyncSettings(folder_.Dir(), settings);
    }

    TempFolder serverFolder_;
    Radicale server_{serverFolder_.PathOf("radicale")};
};

TEST_F(SettingsDialogSyncTest, WithoutAServerThePageIsEmptyAndNothingRuns) {
    Open();
    TFormOption& dialog = OpenPage();
    EXPECT_TRUE(dialog.EditS1->text().isEmpty());
    EXPECT_EQ(dialog.ButtonS1->text(), Utf8("接続して予定表を探す"));
    EXPECT_EQ(dialog.ButtonS2->text(), Utf8("今すぐ同期"));
    EXPECT_EQ(dialog.LabelS1->text(), Utf8("同期しない"));
    EXPECT_FALSE(Window().Label1->toolTip().contains('\n')) << "without sync the hint is as it was";
    EXPECT_EQ(dialog.EditS3->echoMode(), QLineEdit::Password);
}

TEST_F(SettingsDialogSyncTest, ARoundAtStartAndOneOnTheButton) {
    folder_.WriteLines("Plan.txt", {PlanOn(14, "here")});
    NameServer();
    Open();
    EXPECT_TRUE(WaitUntil([&] { return server_.EventFiles().size() == 1; }, 30000));
    // The slots' hints say it, under what they said before.
    EXPECT_TRUE(WaitUntil([&] { return Window().Label1->toolTip().contains(Utf8("最終同期")); }, 30000))
        << Window().Label1->toolTip().toStdString();

    ASSERT_EQ(server_.Put("phone.ics", EventBody("phone", kYear, kMonth, 20, "there")), 201);
    TFormOption& dialog = OpenPage();
    EXPECT_EQ(dialog.EditS1->text(), server_.Calendar().toString());
    dialog.ButtonS2->click();
    EXPECT_TRUE(WaitUntil(
        [&] {
            const auto lines = folder_.ReadLines("Plan.txt");
            return std::find(lines.begin(), lines.end(), PlanOn(20, "there")) != lines.end();
        },
        30000));
    EXPECT_TRUE(WaitUntil([&] { return dialog.LabelS1->text().startsWith(Utf8("最終同期")); }, 30000))
        << dialog.LabelS1->text().toStdString();
    dialog_.reset();
    // The window takes the new plan in as it takes another program's save.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const auto& plans = Window().State().Plans().Items();
            return std::find(plans.begin(), plans.end(), PlanOn(20, "there")) != plans.end();
        },
        30000));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(SettingsDialogSyncTest, DiscoveryOffersTheCalendarsOfEvents) {
    Open();
    TFormOption& dialog = OpenPage();
    dialog.EditS1->setText(server_.Calendar().toString());
    dialog.ButtonS1->click();
    EXPECT_TRUE(WaitUntil([&] { return dialog.ComboBoxS1->count() == 1; }, 30000))
        << dialog.LabelS1->text().toStdString();
    EXPECT_EQ(dialog.ComboBoxS1->itemText(0), "Plans");
    EXPECT_EQ(dialog.LabelS1->text(), Utf8("予定表が 1 個見つかりました。"));
    dialog.Button1->click();  // applied: the page's server goes to Korvel.ini
    const SyncSettings kept = ReadSyncSettings(folder_.Dir());
    EXPECT_EQ(kept.Url, server_.Calendar().toString());
    EXPECT_EQ(kept.Calendar, "/test/cal/");
}

}  // namespace
}  // namespace zv::test
