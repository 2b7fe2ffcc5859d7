// The settings dialog's iCalendar page over a real main window and base
// folder: a file chosen (through the chooser script), the page's message,
// and the main window showing imported plans as it shows another program's.
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "forms/SettingsDialogChoosers.h"
#include "interop/PlanEvents.h"
#include "tests/gui/EntryDialogSupport.h"
#include "tests/gui/IcsPageSupport.h"

namespace zv::test {
namespace {

class SettingsDialogIcsTest : public IcsPageTest {
protected:
    ChooserScript choosers_;
};

const char* const kCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Hand//EN\r\n"
    "BEGIN:VEVENT\r\nUID:a@test\r\nDTSTART;VALUE=DATE:20240612\r\nSUMMARY:読み込んだ予定\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P2D\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VTODO\r\nUID:b@test\r\nSUMMARY:ToDo\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";

TEST_F(SettingsDialogIcsTest, IsThePageAfterTheKeepPage) {
    Open();
    TFormOption& dialog = OpenPage();
    ASSERT_GE(dialog.PageControl1->count(), 6);
    EXPECT_EQ(dialog.PageControl1->tabText(4), Utf8("データ整理設定"));
    EXPECT_EQ(dialog.PageControl1->tabText(5), Utf8("iCalendar"));
    EXPECT_EQ(dialog.ButtonI1->text(), Utf8("iCalendar に書き出し…"));
    EXPECT_EQ(dialog.ButtonI2->text(), Utf8("iCalendar を読み込み…"));
    EXPECT_TRUE(dialog.LabelI2->text().isEmpty());
}

TEST_F(SettingsDialogIcsTest, ImportedPlansShowInTheRunningMainWindow) {
    folder_.WriteLines("Plan.txt", {PlanLine(kYear, kMonth, kToday, 0, "前からの予定")});
    WriteBytes(folder_.PathOf("other.ics"), kCalendar);
    TFormMain& window = Open();
    TFormOption& dialog = OpenPage();
    choosers_.NextFile(QtPath(folder_.PathOf("other.ics")));
    QTest::mouseClick(dialog.ButtonI2, Qt::LeftButton);

    ASSERT_EQ(choosers_.FileRequests().size(), 1u);
    EXPECT_EQ(choosers_.FileRequests()[0].filterPairs, Utf8("iCalendar (*.ics)|*.ics|すべてのファイル(*.*)|*.*"));
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(dialog.LabelI2->text(), Utf8("予定 1 件から 1 行を読み込みました。\n読み込まなかったもの: ToDo 1 件"));
    const std::vector<std::string> both{PlanLine(kYear, kMonth, kToday, 0, "前からの予定"),
                                        PlanLine(kYear, kMonth, kToday, 2, "読み込んだ予定")};
    EXPECT_EQ(folder_.ReadLines("Plan.txt"), both);
    EXPECT_TRUE(WaitUntil([&] { return window.State().Plans().Items() == both; }, 5000));
}

TEST_F(SettingsDialogIcsTest, ABrokenFileIsShownAndNothingIsWritten) {
    folder_.WriteLines("Plan.txt", {PlanLine(kYear, kMonth, kToday, 0, "前からの予定")});
    const std::string whole = kCalendar;
    WriteBytes(folder_.PathOf("cut.ics"), whole.substr(0, whole.size() / 2));
    const std::string before = ReadBytes(folder_.PathOf("Plan.txt"));
    Open();
    TFormOption& dialog = OpenPage();
    choosers_.NextFile(QtPath(folder_.PathOf("cut.ics")));
    QTest::mouseClick(dialog.ButtonI2, Qt::LeftButton);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_NE(boxes_.Shown()[0].text.find("cut.ics は iCalendar ファイルとして読めません（END がありません"),
              std::string::npos)
        << boxes_.Shown()[0].text;
    EXPECT_EQ(ReadBytes(folder_.PathOf("Plan.txt")), before);
}

TEST_F(SettingsDialogIcsTest, ExportsThePlansTheWindowShows) {
    // Korvel shows a line without its closing colon; an export leaves it out.
    folder_.WriteLines(
        "Plan.txt", {PlanLine(kYear, kMonth, kToday, 3, "誕生日"), DayNumber(kYear, kMonth, kToday) + ":0:unclosed"});
    TFormMain& window = Open();
    TFormOption& dialog = OpenPage();
    choosers_.NextFile(QtPath(folder_.PathOf("out.ics")));
    QTest::mouseClick(dialog.ButtonI1, Qt::LeftButton);
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.Shown()[0].text;
    EXPECT_EQ(ReadBytes(folder_.PathOf("out.ics")), ExportPlans(window.State().Plans().Items()).Calendar);
    EXPECT_EQ(dialog.LabelI2->text(), Utf8("予定 1 件を書き出しました。\n書き出さなかったもの: 予定の形でない行 1 件"));

    // A cancelled chooser writes nothing and keeps the message.
    QTest::mouseClick(dialog.ButtonI1, Qt::LeftButton);
    EXPECT_EQ(dialog.LabelI2->text(), Utf8("予定 1 件を書き出しました。\n書き出さなかったもの: 予定の形でない行 1 件"));
}

}  // namespace
}  // namespace zv::test
