// Plan.txt changed by other programs (a second copy, Brimsel, an editor, a
// file-sync tool) while the calendar runs: taken in, never written over.
#include <gtest/gtest.h>

#include <filesystem>

#include "CalendarFixture.h"
#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/NumberText.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// June 2024 shown, 12 June selected; slot 1 shows the 12th, slot 2 the 13th.
class OtherWriters : public CalendarFixture {
protected:
    // The plans must be on disk before Start, which loads them. What was loaded then is the base
    // for telling another program's changes from the user's own. Start also leaves the log empty,
    // so the tests can check it without clearing it.
    void SetUp() override {
        CalendarFixture::SetUp();
        WriteLines(folder.PathOf("Plan.txt"), {Day(2024, 6, 12) + ":0:mine:", Day(2024, 6, 20) + ":0:b:"});
        Start(SolidRaster(240, 313, 0), NoiseRaster(960, 90, 1));
    }
    // A new file renamed over Plan.txt, as editors and sync tools save.
    void ReplaceOnDisk(const Lines& lines) {
        // The content is complete before the rename, so Plan.txt is at no moment half written, and
        // afterwards it is a different file under the same name.
        WriteLines(folder.PathOf("other.tmp"), lines);
        fs::rename(folder.PathOf("other.tmp"), folder.PathOf("Plan.txt"));
    }
    std::string Slot(int slot) const { return Cp932ToUtf8Lossy(controls.Labels[slot].Caption); }
};

TEST_F(OtherWriters, AChangeWhileTheEntryDialogIsOpenIsMergedWithTheDialogsOwn) {
    controls.EntryDialog = [&] {
        ReplaceOnDisk({Day(2024, 6, 12) + ":0:mine:", Day(2024, 6, 20) + ":0:b:", Day(2024, 6, 13) + ":0:theirs:"});
        // The dialog rewrote "mine" and added a plan.
        StringList committed;
        committed.Items() = {
            Day(2024, 6, 12) + ":0:mine, rewritten:", Day(2024, 6, 20) + ":0:b:", Day(2024, 6, 14) + ":0:added:"};
        return std::optional(committed);
    };
    PointAtDay(12);
    state.ImageFrontDblClick();
    const Lines expected{Day(2024, 6, 12) + ":0:mine, rewritten:", Day(2024, 6, 13) + ":0:theirs:",
                         Day(2024, 6, 14) + ":0:added:", Day(2024, 6, 20) + ":0:b:"};
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")), expected);
    EXPECT_EQ(state.Plans().Items(), expected);
    EXPECT_EQ(Slot(2), "theirs");
}

TEST_F(OtherWriters, ACancelledDialogKeepsEveryLineOnDisk) {
    const Lines theirs{Day(2024, 6, 20) + ":0:b:", Day(2024, 6, 13) + ":0:theirs:"};  // "mine" removed
    controls.EntryDialog = [&] {
        ReplaceOnDisk(theirs);
        return std::optional<StringList>();
    };
    PointAtDay(12);
    state.ImageFrontDblClick();
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")),
              (Lines{Day(2024, 6, 13) + ":0:theirs:", Day(2024, 6, 20) + ":0:b:"}));
}

TEST_F(OtherWriters, AFileDeletedWhileTheDialogIsOpenIsWrittenAnew) {
    controls.EntryDialog = [&] {
        fs::remove(folder.PathOf("Plan.txt"));
        StringList committed = state.Plans();
        committed.Add(Day(2024, 6, 14) + ":0:added:");
        return std::optional(committed);
    };
    PointAtDay(12);
    state.ImageFrontDblClick();
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")),
              (Lines{Day(2024, 6, 12) + ":0:mine:", Day(2024, 6, 14) + ":0:added:", Day(2024, 6, 20) + ":0:b:"}));
}

TEST_F(OtherWriters, TheWatchShowsASettledChangeAndNothingElse) {
    WatchStep();
    EXPECT_TRUE(controls.Log.empty()) << "nothing changed: no refresh";

    ReplaceOnDisk({Day(2024, 6, 12) + ":0:edited elsewhere:", Day(2024, 6, 13) + ":0:theirs:"});
    WatchStep();
    EXPECT_TRUE(controls.Log.empty()) << "first seen: it may still be written";
    WatchStep();
    EXPECT_EQ(state.Plans().Items(),
              (Lines{Day(2024, 6, 12) + ":0:edited elsewhere:", Day(2024, 6, 13) + ":0:theirs:"}));
    EXPECT_EQ(Slot(1), "edited elsewhere");
    EXPECT_EQ(Slot(2), "theirs");
    EXPECT_EQ(controls.Log.front(), "caption 2024年6月12日");
    EXPECT_EQ(ReadLineFile(folder.PathOf("Plan.txt")).size(), 2u) << "the watch never writes";
}

TEST_F(OtherWriters, TheWatchKeepsThePlansWhenTheFileVanishes) {
    fs::remove(folder.PathOf("Plan.txt"));
    WatchStep();
    WatchStep();
    EXPECT_EQ(state.Plans().Count(), 2);
    EXPECT_EQ(Slot(1), "mine");
}

TEST_F(OtherWriters, TheWatchIsIdleAfterAStartThatStopped) {
    fs::remove(folder.PathOf("Panel.bmp"));
    EXPECT_THROW(state.FormCreate(), FileOpenError);  // stops at the missing panel sheet
    ReplaceOnDisk({Day(2024, 6, 13) + ":0:theirs:"});
    controls.Log.clear();
    WatchStep();
    WatchStep();
    EXPECT_TRUE(controls.Log.empty());
}

}  // namespace
}  // namespace zv::test
