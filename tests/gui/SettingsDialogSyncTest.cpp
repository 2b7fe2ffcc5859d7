// CalDAV sync through the real main window and the iCalendar page, against
// a Radicale server the test starts: a round at start, 「接続して予定表を探す」
// listing the calendars, 「今すぐ同期」 bringing the server's plans into the
// calendar as another program's save does.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "interop/EventPlans.h"
#include "interop/SyncScheduler.h"
#include "platform/texts/NumberText.h"
#include "settings/SyncSettings.h"
#include "tests/gui/IcsPageSupport.h"
#include "tests/sync/Radicale.h"
#include "tests/sync/SecretServiceSession.h"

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

// A round that would empty Plan.txt because the calendar was emptied is
// held back; 「今すぐ同期」 then asks, and only an OK lets it through.
TEST_F(SettingsDialogSyncTest, AnEmptiedCalendarEmptiesPlanTxtOnlyAfterAnOk) {
    const std::vector<std::string> plans{PlanOn(14, "a"), PlanOn(15, "b"), PlanOn(16, "c"), PlanOn(17, "d")};
    folder_.WriteLines("Plan.txt", plans);
    NameServer();
    Open();
    SyncScheduler& sync = *Window().findChild<SyncScheduler*>();
    ASSERT_TRUE(WaitUntil([&] { return sync.State().Rounds == 1 && !sync.State().Running; }, 30000));
    ASSERT_EQ(server_.EventFiles().size(), plans.size());
    for (const auto& file : server_.EventFiles()) ASSERT_EQ(server_.Delete(file.filename().string()), 200);

    TFormOption& dialog = OpenPage();
    dialog.ButtonS2->click();
    ASSERT_TRUE(WaitUntil([&] { return sync.State().NeedsConfirmation; }, 30000));
    EXPECT_TRUE(messages_.Shown().empty()) << "a round asks nothing itself";
    EXPECT_TRUE(dialog.LabelS1->text().contains(Utf8("一度に多くの予定が消える")))
        << dialog.LabelS1->text().toStdString();

    messages_.AnswerNext(false);
    dialog.ButtonS2->click();
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_TRUE(messages_.Shown()[0].withCancel);
    EXPECT_NE(messages_.Shown()[0].text.find("このまま同期して消しますか"), std::string::npos)
        << messages_.Shown()[0].text;
    EXPECT_FALSE(sync.State().Running) << "Cancel starts no round";
    EXPECT_EQ(folder_.ReadLines("Plan.txt"), plans);

    messages_.AnswerNext(true);
    dialog.ButtonS2->click();
    ASSERT_EQ(messages_.Shown().size(), 2u);
    EXPECT_TRUE(WaitUntil([&] { return folder_.ReadLines("Plan.txt").empty(); }, 30000));
    EXPECT_TRUE(WaitUntil([&] { return !sync.State().Running && !sync.State().NeedsConfirmation; }, 30000));
    EXPECT_TRUE(sync.State().LastError.isEmpty()) << sync.State().LastError.toStdString();
    dialog_.reset();
    EXPECT_TRUE(WaitUntil([&] { return Window().State().Plans().Items().empty(); }, 30000));
    EXPECT_TRUE(boxes_.Shown().empty());
}

// Plain HTTP to a machine other than this one goes only with the user's OK,
// asked once when the address is given. 0.0.0.0 is no loopback address, yet
// Linux connects it to this machine's own: the server the test started.
class PlainHttp : public SettingsDialogSyncTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlainHttp, IsUsedOnlyAfterAnOk) {
    const bool ok = GetParam();
    folder_.WriteLines("Plan.txt", {PlanOn(14, "here")});
    Open();
    TFormOption& dialog = OpenPage();
    dialog.EditS1->setText(QStringLiteral("http://0.0.0.0:%1/test/cal/").arg(server_.Port()));
    messages_.AnswerNext(ok);
    dialog.ButtonS2->click();
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_NE(messages_.Shown()[0].text.find("暗号化されません"), std::string::npos) << messages_.Shown()[0].text;
    EXPECT_EQ(ReadSyncSettings(folder_.Dir()).PlainHttpAllowed, ok);
    if (ok) {
        EXPECT_TRUE(WaitUntil([&] { return server_.EventFiles().size() == 1; }, 30000))
            << dialog.LabelS1->text().toStdString();
        EXPECT_TRUE(WaitUntil([&] { return dialog.LabelS1->text().startsWith(Utf8("最終同期")); }, 30000))
            << dialog.LabelS1->text().toStdString();
    } else {
        EXPECT_TRUE(WaitUntil([&] { return dialog.LabelS1->text().contains(Utf8("暗号化されない接続")); }, 30000))
            << dialog.LabelS1->text().toStdString();
        EXPECT_TRUE(server_.EventFiles().empty());
    }
    dialog.ButtonS2->click();
    EXPECT_EQ(messages_.Shown().size(), 1u) << "asked once for an address";
}

INSTANTIATE_TEST_SUITE_P(Answers, PlainHttp, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Ok" : "Cancel"; });

// The password the server asks for, typed on the page, goes to the desktop's
// secret service (one of the test's own) and no file: a later run finds it.
class SyncPasswordOnThePage : public IcsPageTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TestApplication();  // the bus is a QCoreApplication's
        ASSERT_TRUE(secrets_.Start());
        IcsPageTest::SetUp();
        ASSERT_TRUE(server_.Start());
    }

    SecretServiceSession secrets_;
    TempFolder serverFolder_;
    Radicale server_{serverFolder_.PathOf("radicale"), true};
};

TEST_P(SyncPasswordOnThePage, ReachesTheSecretService) {
    // As typed: the whole address, or without its scheme.
    QString address = server_.Calendar().toString();
    if (!GetParam()) address.remove(QStringLiteral("http://"));
    folder_.WriteLines("Plan.txt", {PlanOn(14, "here")});
    SyncSettings settings;
    settings.Url = address;
    settings.User = "test";
    WriteSyncSettings(folder_.Dir(), settings);
    Open();
    SyncScheduler& sync = *Window().findChild<SyncScheduler*>();
    ASSERT_TRUE(WaitUntil([&] { return sync.State().NeedsPassword; }, 30000)) << sync.State().LastError.toStdString();

    TFormOption& dialog = OpenPage(&sync);
    EXPECT_TRUE(dialog.LabelS1->text().contains(Utf8("パスワードを入れて"))) << dialog.LabelS1->text().toStdString();
    QTest::keyClicks(dialog.EditS3, "secret");
    dialog.ButtonS2->click();
    EXPECT_TRUE(WaitUntil([&] { return server_.EventFiles().size() == 1; }, 30000))
        << dialog.LabelS1->text().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !sync.State().Running; }, 30000));
    EXPECT_FALSE(sync.State().PasswordInMemoryOnly);
    EXPECT_TRUE(messages_.Shown().empty());
    dialog_.reset();

    // Another run: a scheduler of its own, nothing in its memory.
    ASSERT_EQ(server_.Put("phone.ics", EventBody("phone", kYear, kMonth, 20, "there")), 201);
    SyncScheduler later(folder_.Dir());
    later.Configure(ReadSyncSettings(folder_.Dir()));
    later.RequestNow();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const SyncState& state = later.State();
            return !state.Running && (state.Rounds > 0 || state.NeedsPassword || !state.LastError.isEmpty());
        },
        30000));
    EXPECT_FALSE(later.State().NeedsPassword) << later.State().LastError.toStdString();
    EXPECT_TRUE(later.State().LastError.isEmpty()) << later.State().LastError.toStdString();
    EXPECT_FALSE(later.State().PasswordInMemoryOnly);

    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.Dir())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("secret"), std::string::npos) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, SyncPasswordOnThePage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithItsScheme" : "WithoutItsScheme";
                         });

}  // namespace
}  // namespace zv::test
