// Ten thousand sessions of the entry dialog's model with random plans, each
// followed by what the main window does when the dialog closes (sort, purge,
// save). After every session Plan.txt must parse line by line, be in line
// order and hold exactly the plans a plain reference model holds. Today moves
// on one day every hundred sessions, so the purge of old plans takes part.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ReliabilitySupport.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/DateTime.h"
#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/NumberText.h"
#include "schedule/DayPlanEditor.h"
#include "schedule/PlanFile.h"
#include "schedule/PlanLine.h"
#include "tests/schedule/FakeDayPlanView.h"
#include "tests/support/CollationOrder.h"

namespace zv::test {
namespace {

constexpr int kSessions = 10000;
constexpr int kSessionsPerDay = 100;
constexpr std::int16_t kKeepDays = 30;
constexpr int kFirstToday = 45455;  // 12 June 2024
// Around this many plans the model adds as often as it deletes.
constexpr std::size_t kBalance = 150;

// Plan texts from pieces that stress the line order: letter case, kana of
// both widths, double-byte characters whose second byte is a backslash or
// looks like a digit, spaces. Now and then a colon (refused) or nothing.
class TextMaker {
public:
    explicit TextMaker(std::mt19937& random) : random_(random) {}
    std::string Next() {
        const int kind = Pick(0, 99);
        if (kind < 2) return {};
        std::string text;
        for (int n = Pick(1, 4); n > 0; --n)
            text += pieces_[static_cast<std::size_t>(Pick(0, static_cast<int>(pieces_.size()) - 1))];
        if (kind < 5) text.insert(static_cast<std::size_t>(Pick(0, static_cast<int>(text.size()))), 1, ':');
        return text;
    }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

private:
    std::mt19937& random_;
    const std::vector<std::string> pieces_{"a",          "A",          "b",          "Z",        "1",        "10",
                                           " ",          "\\",         Sjis("予定"), Sjis("表"), Sjis("ソ"), Sjis("ｶﾅ"),
                                           Sjis("カナ"), Sjis("かな"), Sjis("会議"), "x-y"};
};

std::string Line(std::int64_t day, int lead, const std::string& text) {
    return IntToStr(day) + ":" + IntToStr(lead) + ":" + text + ":";
}

int DayOf(const std::string& line) { return static_cast<int>(ReadLineDate(line).DayNumber); }

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// One line of the multiset, by value.
void EraseOne(std::vector<std::string>& lines, const std::string& line) {
    const auto at = std::find(lines.begin(), lines.end(), line);
    ASSERT_NE(at, lines.end()) << Cp932ToUtf8Lossy(line);
    lines.erase(at);
}

class LongRun : public ::testing::Test {
protected:
    void TearDown() override { SetTodayForTesting(nullptr); }
};

TEST_F(LongRun, TenThousandEditingSessionsKeepPlanTxtExact) {
    // A memory-backed folder where there is one: ten thousand flushed saves
    // on a disk would measure the disk, not the program.
    const std::filesystem::path shm = "/dev/shm";
    BaseFolder folder(std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path());
    const std::string planPath = folder.PathOf("Plan.txt");

    std::mt19937 random(20240612);
    TextMaker texts(random);
    std::vector<std::string> expected;  // the reference: a multiset of lines
    StringList planList;                // the main window's
    int today = kFirstToday;
    int refusals = 0, commits = 0;

    for (int session = 0; session < kSessions; ++session) {
        today = kFirstToday + session / kSessionsPerDay;
        SetTodayForTesting([today] { return static_cast<TDateTime>(today); });

        const int day = today + texts.Pick(-10, 40);
        const TDateTime selected = day;
        const DateParts parts = DecodeDate(selected);
        FakeDayPlanView view;
        DayPlanEditor editor(view, DayPlanHost{selected, parts.Year, parts.Month, parts.Day, planList});
        editor.OpenDayPlans();

        // The day's lines, split off in plan order.
        std::vector<std::string> ofDay;
        for (const std::string& line : expected)
            if (DayOf(line) == day) ofDay.push_back(line);
        ASSERT_EQ(Sorted(editor.DayPlans->Items()), Sorted(ofDay)) << "session " << session;

        std::vector<std::string> edited = expected;
        for (int op = texts.Pick(1, 3); op > 0; --op) {
            const int count = editor.DayPlans->Count();
            const int addChance = expected.size() < kBalance ? 50 : 25;
            const int kind = texts.Pick(0, 99);
            view.planText = texts.Next();
            view.leadDays = texts.Pick(0, 100) < 70 ? 0 : texts.Pick(1, 10);
            const bool confirmed = texts.Pick(0, 9) != 0;
            view.answers.assign(1, confirmed);
            view.selected = count == 0 ? -1 : texts.Pick(0, count - 1);
            // Read before the operation: deleting an item clears the selection.
            const int index = view.selected;
            const bool colon = view.planText.find(':') != std::string::npos;
            if (kind < addChance) {
                view.consecutiveDays = texts.Pick(0, 9) == 0 ? texts.Pick(2, 3) : 1;
                const int days = view.consecutiveDays, lead = view.leadDays;
                const std::string text = view.planText;
                editor.AddDayPlan();
                if (colon || text.empty()) {
                    ++refusals;
                    continue;
                }
                for (int n = 0; n < days; ++n) edited.push_back(Line(day + n, n == 0 ? lead : 0, text));
            } else if (kind < addChance + (100 - addChance) / 2) {
                const std::string before = index >= 0 ? editor.DayPlans->Get(index) : "";
                const std::string after = Line(day, view.leadDays, view.planText);
                editor.RewriteDayPlan();
                if (index < 0 || colon || !confirmed) {
                    ++refusals;
                    continue;
                }
                EraseOne(edited, before);
                edited.push_back(after);
            } else {
                const std::string before = index >= 0 ? editor.DayPlans->Get(index) : "";
                editor.DeleteDayPlan();
                if (index < 0 || !confirmed) {
                    ++refusals;
                    continue;
                }
                EraseOne(edited, before);
            }
            ASSERT_EQ(view.items, editor.DayItems);
            ASSERT_EQ(editor.DayItems.size(), static_cast<std::size_t>(editor.DayPlans->Count()));
        }

        if (texts.Pick(0, 19) != 0) {
            editor.CommitDayPlans();
            if (editor.Committed) planList = *editor.Committed;
            expected = edited;
            ++commits;
        } else {
            editor.Cancel();
        }
        ASSERT_NE(view.closed, 0);
        editor.CloseDayPlans();

        // What the main window does whenever the dialog has closed.
        planList.Sort();
        SavePlan(planList, kKeepDays, folder.Dir());
        std::erase_if(expected, [&](const std::string& line) { return DayOf(line) < today - kKeepDays; });

        const std::vector<std::string> saved = ReadLineFile(planPath);
        for (const std::string& line : saved) {
            const SDataSet data = SplitPlanLine(line);
            ASSERT_GE(data.DayNumber, today - kKeepDays) << Cp932ToUtf8Lossy(line);
        }
        for (std::size_t i = 1; i < saved.size(); ++i)
            ASSERT_LE(CompareLines(saved[i - 1], saved[i]), 0)
                << "session " << session << ": " << Cp932ToUtf8Lossy(saved[i - 1]) << " before "
                << Cp932ToUtf8Lossy(saved[i]);
        ASSERT_EQ(Sorted(saved), Sorted(expected)) << "session " << session;
        ASSERT_EQ(planList.Items(), saved);
    }
    // The script reached every path: commits, cancels, refusals, purges.
    EXPECT_GT(commits, kSessions * 9 / 10);
    EXPECT_LT(commits, kSessions);
    EXPECT_GT(refusals, 100);
    EXPECT_GT(expected.size(), 50u);
}

}  // namespace
}  // namespace zv::test
