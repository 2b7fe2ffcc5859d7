// Plan.txt out to iCalendar and back in, on real files in a temporary folder.

#include <gtest/gtest.h>

#include <random>

#include "interop/PlanFolderTransfer.h"
#include "platform/texts/Files.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/LineOrder.h"
#include "settings/OptionFile.h"
#include "tests/interop/IcsSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

namespace zv::test {
namespace {

using test::PrintTo;

class TodayPinned : public ::testing::Test {
protected:
    TodayPinned() {
        SetTodayForTesting([] { return PinnedToday(); });
    }
    ~TodayPinned() override { SetTodayForTesting(nullptr); }
};

// A Plan.txt as Korvel leaves it: sorted, CR LF, the kinds of lines users write.
std::vector<std::string> KorvelPlans() {
    std::vector<std::string> lines = PlanLines({
        "2027-01-01:0:会議:",
        "2027-01-01:0:会議:",
        "2027-01-05:3:誕生日:",
        "2027-01-05:0:ｶﾗｵｹ ①㈱:",
        "2027-02-28:100:締切 〓:",
        "2027-03-01:0:Dentist 10時:",
        "2027-03-02:0:a,b;c\\d \"e\" 表示:",
        "2026-12-10:0:過去の予定:",
        "2028-06-30:7:とても長い予定の文字列とても長い予定の文字列とても長い予定の文字列とても長い予定の文字列:",
    });
    SortLines(lines);
    return lines;
}

using PlanFolderRoundTrip = TodayPinned;

TEST_F(PlanFolderRoundTrip, ExportThenImportIntoAnEmptyFolderGivesTheSameBytes) {
    TempFolder from, to;
    WriteLines(from.PathOf("Plan.txt"), KorvelPlans());
    const PlanExport exported = ExportPlanFolder(from.Dir());
    EXPECT_EQ(exported.Events, 9);
    EXPECT_EQ(exported.NotPlanLines, 0);

    const FolderImport imported = ImportIntoFolder(to.Dir(), {{"plans.ics", exported.Calendar}}, PinnedToday());
    EXPECT_EQ(imported.Added, 9);
    EXPECT_EQ(ReadBytes(to.PathOf("Plan.txt")), ReadBytes(from.PathOf("Plan.txt")));
    EXPECT_EQ(to.Names(), std::vector<std::string>{"Plan.txt"});
}

TEST_F(PlanFolderRoundTrip, AnUnchangedPlanFileExportsToTheSameBytes) {
    TempFolder folder;
    WriteLines(folder.PathOf("Plan.txt"), KorvelPlans());
    EXPECT_EQ(ExportPlanFolder(folder.Dir()).Calendar, ExportPlanFolder(folder.Dir()).Calendar);
}

using PlanFolderImport = TodayPinned;

TEST_F(PlanFolderImport, ASecondImportAddsNothingAndLeavesTheFileAlone) {
    TempFolder folder;
    const std::string calendar = Calendar(
        "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20270105\nSUMMARY:会議\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20270105\nSUMMARY:会議\nEND:VEVENT");
    EXPECT_EQ(ImportIntoFolder(folder.Dir(), {{"a.ics", calendar}}, PinnedToday()).Added, 2);
    const FileStamp before = StampOf(folder.PathOf("Plan.txt"));
    const FolderImport again = ImportIntoFolder(folder.Dir(), {{"a.ics", calendar}}, PinnedToday());
    EXPECT_EQ(again.Added, 0);
    EXPECT_EQ(again.AlreadyThere, 2);
    EXPECT_EQ(StampOf(folder.PathOf("Plan.txt")), before);
    EXPECT_EQ(ReadBytes(folder.PathOf("Plan.txt")), JoinLines(PlanLines({"2027-01-05:0:会議:", "2027-01-05:0:会議:"})));
}

TEST_F(PlanFolderImport, MergesWithThePlansOnDiskSortsAndPurges) {
    TempFolder folder;
    WriteLines(folder.PathOf("Plan.txt"),
               PlanLines({"2026-11-01:0:古い:", "2027-01-07:0:既存:", "2027-01-05:0:会議:"}));
    const std::string calendar = Calendar(
        "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20270105\nSUMMARY:会議\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20270106\nSUMMARY:新規\nEND:VEVENT");
    const FolderImport done = ImportIntoFolder(folder.Dir(), {{"a.ics", calendar}}, PinnedToday());
    EXPECT_EQ(done.Added, 1);
    EXPECT_EQ(done.AlreadyThere, 1);
    std::vector<std::string> want = PlanLines({"2027-01-05:0:会議:", "2027-01-06:0:新規:", "2027-01-07:0:既存:"});
    EXPECT_EQ(ReadBytes(folder.PathOf("Plan.txt")), JoinLines(want));
}

TEST_F(PlanFolderImport, TheFolderKeepsPastPlansForItsOwnKeepDays) {
    TempFolder folder;
    OptionValues options = DefaultOptionValues(folder.Dir());
    options.KeepDays = 365;
    WriteOptionFile(folder.PathOf("Option.dat"), options);
    const std::string calendar =
        Calendar("BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20260601\nSUMMARY:半年前\nEND:VEVENT");
    EXPECT_EQ(ImportIntoFolder(folder.Dir(), {{"a.ics", calendar}}, PinnedToday()).Added, 1);
    EXPECT_EQ(ReadBytes(folder.PathOf("Plan.txt")), JoinLines(PlanLines({"2026-06-01:0:半年前:"})));
}

TEST_F(PlanFolderImport, APlanFileCarriedOverFromWindowsKeepsItsName) {
    TempFolder folder;
    WriteLines(folder.PathOf("PLAN.TXT"), PlanLines({"2027-01-07:0:既存:"}));
    const std::string calendar = Calendar("BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20270106\nSUMMARY:新規\nEND:VEVENT");
    EXPECT_EQ(ImportIntoFolder(folder.Dir(), {{"a.ics", calendar}}, PinnedToday()).Added, 1);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"PLAN.TXT"});
    EXPECT_EQ(ReadBytes(folder.PathOf("PLAN.TXT")), JoinLines(PlanLines({"2027-01-06:0:新規:", "2027-01-07:0:既存:"})));
}

TEST_F(PlanFolderImport, FilesAreTakenOneAfterTheOther) {
    TempFolder folder;
    const std::string one = Calendar("BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20270105\nSUMMARY:会議\nEND:VEVENT");
    const FolderImport done = ImportIntoFolder(folder.Dir(), {{"a.ics", one}, {"b.ics", one}}, PinnedToday());
    EXPECT_EQ(done.Added, 1);
    EXPECT_EQ(done.AlreadyThere, 1);
    EXPECT_EQ(done.Read.Events, 2);
}

TEST(PlanFolderReport, SaysWhatWasReadAndWhatWasNotAndWhy) {
    FolderImport done;
    done.Read.Events = 4;
    done.Added = 5;
    done.AlreadyThere = 2;
    done.Read.Cancelled = 1;
    done.Read.Tasks = 3;
    EXPECT_EQ(ImportReport(done),
              "予定 4 件から 5 行を読み込みました。\nすでにある 2 行は加えていません。\n"
              "読み込まなかったもの: 取り消された予定 1 件、ToDo 3 件");
}

// Files that are not whole: nothing of them, nor of the files beside them.
struct BrokenRow {
    const char* name;
    std::string bytes;
    IcsFileError::Reason reason;
};

std::string WholeCalendar() {
    return Calendar(
        "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20270105\nSUMMARY:会議\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:20270106\nSUMMARY:新規\nEND:VEVENT");
}

std::string Garbage(std::size_t size, bool text) {
    std::mt19937 random(20270101);
    std::string bytes(size, '\0');
    for (char& ch : bytes) {
        ch = static_cast<char>(text ? 0x20 + random() % 0x5F : random() % 256);
        if (text && random() % 60 == 0) ch = '\n';
    }
    return bytes;
}

std::vector<BrokenRow> BrokenRows() {
    const std::string whole = WholeCalendar();
    std::string withoutEnd = whole.substr(0, whole.rfind("END:VCALENDAR"));
    return {
        {"Truncated", whole.substr(0, whole.size() / 2), IcsFileError::Reason::Unclosed},
        {"NoEndOfCalendar", withoutEnd, IcsFileError::Reason::Unclosed},
        {"TenMegabytesOfGarbage", Garbage(10 << 20, false), IcsFileError::Reason::NotUtf8},
        {"GarbageText", Garbage(1 << 20, true), IcsFileError::Reason::NoCalendar},
        {"GarbageLineInside",
         Calendar("BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20270105\nthis is no property\nEND:VEVENT"),
         IcsFileError::Reason::BadLine},
        {"ShiftJisBytes", Sjis(Calendar("BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20270105\nSUMMARY:会議\nEND:VEVENT")),
         IcsFileError::Reason::NotUtf8},
        {"Empty", "", IcsFileError::Reason::NoCalendar},
        {"EventWithoutCalendar", "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20270105\r\nEND:VEVENT\r\n",
         IcsFileError::Reason::BadLine},
    };
}

class PlanFolderBrokenFile : public ::testing::TestWithParam<BrokenRow> {};

TEST_P(PlanFolderBrokenFile, IsRefusedWithAMessageAndNothingIsWritten) {
    const BrokenRow& row = GetParam();
    TempFolder folder;
    const std::vector<std::string> plans = PlanLines({"2027-01-07:0:既存:"});
    WriteLines(folder.PathOf("Plan.txt"), plans);
    const FileStamp before = StampOf(folder.PathOf("Plan.txt"));
    try {
        ImportIntoFolder(folder.Dir(), {{"good.ics", WholeCalendar()}, {"broken.ics", row.bytes}}, PinnedToday());
        ADD_FAILURE() << "no error";
    } catch (const IcsFileError& error) {
        EXPECT_EQ(error.Why(), row.reason);
        EXPECT_EQ(error.Message().rfind("broken.ics は iCalendar ファイルとして読めません（", 0), 0u)
            << error.Message();
    }
    EXPECT_EQ(StampOf(folder.PathOf("Plan.txt")), before);
    EXPECT_EQ(ReadBytes(folder.PathOf("Plan.txt")), JoinLines(plans));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Plan.txt"});
}

INSTANTIATE_TEST_SUITE_P(Files, PlanFolderBrokenFile, ::testing::ValuesIn(BrokenRows()), RowName{});

}  // namespace
}  // namespace zv::test
