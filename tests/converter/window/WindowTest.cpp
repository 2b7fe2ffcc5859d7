// Brimsel's window, driven through its real button.

#include "tests/converter/PlanFolder.h"
#include "tests/support/RowName.h"

#include "converter/window/BrimselIcon.h"
#include "converter/window/ConverterWindow.h"
#include "platform/texts/AtomicFile.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ExceptionBox.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/ProgramIcon.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <cerrno>
#include <functional>

namespace zv::test {
namespace {

using brimsel::BrimselIconImage;
using brimsel::TFormMain;
using test::PrintTo;

Application& TestApplication() {
    static int argc = 1;
    static char name[] = "converter_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt Test's input devices would outlive it at exit.
    static auto* app = [] {
        auto* made = new Application(argc, argv, "Brimsel");
        made->WaitForFonts();
        return made;
    }();
    // Tests close windows without a message loop to end.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return *app;
}

// Two old lines and one already in the current form, which has to come through unchanged. The
// second text is a two-byte character ending in the backslash byte.
const std::string kOldPlan =
    "38766:abc\r\n38767:"
    "\x95\x5C"
    "\r\n38768:3:x:\r\n";
const std::string kConvertedPlan =
    "38766:0:abc:\r\n38767:0:"
    "\x95\x5C"
    ":\r\n38768:3:x:\r\n";

// A new fixture is built for each test. The window is made in SetUp and not as a plain member,
// because a widget cannot be created before the application exists.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        window = std::make_unique<TFormMain>();
        window->show();
    }
    // The click is delivered before this returns, so the tests can check its results on the next
    // line.
    void Click() { QTest::mouseClick(window->Button1, Qt::LeftButton); }
    std::string LabelText() const { return window->Label1->text().toStdString(); }
    std::string ButtonText() const { return window->Button1->text().toStdString(); }
    // The state between the two clicks. It is also expected after a failed save, since the user
    // must be able to click again.
    void ExpectConverted() const {
        EXPECT_TRUE(window->Converted);
        EXPECT_EQ(LabelText(), "変換終了");
        EXPECT_EQ(ButtonText(), "クリックで保存");
        EXPECT_TRUE(window->isVisible());
    }

    // Members are destroyed in reverse order: the window goes first, while the box recorders and
    // the folder it works in still exist.
    PlanFolder folder;
    ExceptionBoxRecorder exceptionBoxes;
    MessageBoxScript messageBoxes;
    std::unique_ptr<TFormMain> window;
};

TEST_F(WindowTest, LaidOutAsADialog) {
    EXPECT_EQ(window->windowTitle(), QString("Drov2 -> Drov3"));
    EXPECT_EQ(window->size(), QSize(310, 70));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // The result is nonzero if either flag is set, so this one check rules out both buttons.
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    auto* label = window->findChild<QLabel*>("Label1");
    auto* button = window->findChild<QPushButton*>("Button1");
    ASSERT_TRUE(label && button);
    EXPECT_EQ(label->geometry(), QRect(8, 8, 297, 17));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(button->geometry(), QRect(104, 40, 105, 25));
    EXPECT_EQ(LabelText(), "変換開始待ち");
    EXPECT_EQ(ButtonText(), "変換開始");
    EXPECT_FALSE(window->Converted);
}

// The window frame and task bar show the picture of Brimsel's menu entry
// (the launcher icons are drawn by the same function), in every size a frame
// asks for, and not Korvel's page.
TEST_F(WindowTest, CarriesTheIconOfItsMenuEntry) {
    const QIcon icon = window->windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 24, 32, 48}) {
        // A ratio of 1.0 asks for exactly size pixels, whatever the scaling of the screen. Both
        // sides are brought to one format because images stored differently can compare unequal
        // though they look the same.
        const QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, BrimselIconImage(size).convertToFormat(QImage::Format_ARGB32)) << size;
        EXPECT_NE(shown, ProgramIconImage(size).convertToFormat(QImage::Format_ARGB32)) << size;
    }
}

TEST_F(WindowTest, FirstClickConvertsSecondSavesAndEnds) {
    folder.WritePlan(kOldPlan);
    Click();
    ExpectConverted();
    EXPECT_EQ(folder.ReadPlan(), kOldPlan) << "the first click must not write";
    Click();
    EXPECT_EQ(folder.ReadPlan(), kConvertedPlan);
    EXPECT_FALSE(window->isVisible());
    // The list is gone once the window has closed, so Lines must not be read after a successful
    // second click.
    EXPECT_EQ(window->Lines, nullptr);
    EXPECT_TRUE(messageBoxes.Shown().empty());
    EXPECT_TRUE(exceptionBoxes.Shown().empty());
}

struct MissingRow {
    const char* name;
    // Runs when the window is already shown, just before the first click.
    std::function<void(const PlanFolder&)> arrange;
    std::string secondClickBox;  // empty: the save succeeds with an empty file
};

// Takes the parameter through WithParamInterface, because TestWithParam would bring in a second
// Test base beside the fixture's.
class MissingPlanTest : public WindowTest, public ::testing::WithParamInterface<MissingRow> {};

TEST_P(MissingPlanTest, ToldThenConvertsNothing) {
    GetParam().arrange(folder);
    Click();
    ASSERT_EQ(messageBoxes.Shown().size(), 1u);
    EXPECT_EQ(messageBoxes.Shown()[0].text, "Plan.txtがありません");
    EXPECT_EQ(messageBoxes.Shown()[0].caption, "読み込みエラー");
    EXPECT_FALSE(messageBoxes.Shown()[0].withCancel);
    ExpectConverted();
    // The list exists but is empty, unlike after closing, when the pointer is null.
    EXPECT_EQ(window->Lines->Count(), 0);

    Click();
    if (GetParam().secondClickBox.empty()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.Plan()));
        // No lines means no bytes: not even a lone line break is written.
        EXPECT_EQ(std::filesystem::file_size(folder.Plan()), 0u);
        EXPECT_FALSE(window->isVisible());
    } else {
        ASSERT_EQ(exceptionBoxes.Shown().size(), 1u);
        EXPECT_EQ(exceptionBoxes.Shown()[0].text, GetParam().secondClickBox);
        // The failed save leaves the window open in the converted state.
        ExpectConverted();
    }
}

// A folder named Plan.txt counts as a missing file for the first click, but it stands in the way
// when the second tries to create the file.
INSTANTIATE_TEST_SUITE_P(Cases, MissingPlanTest,
                         ::testing::Values(MissingRow{"NoFile", [](const PlanFolder&) {}, ""},
                                           MissingRow{
                                               "FolderOfThatName",
                                               [](const PlanFolder& f) { std::filesystem::create_directory(f.Plan()); },
                                               "ファイル Plan.txt を作成できません."}),
                         RowName{});

TEST_F(WindowTest, CloseBoxAfterConversionWritesNothing) {
    folder.WritePlan(kOldPlan);
    Click();
    // Closes the window without the button, so the save step is never reached and the converted
    // lines are dropped.
    window->close();
    EXPECT_EQ(folder.ReadPlan(), kOldPlan);
    EXPECT_EQ(window->Lines, nullptr);
}

TEST_F(WindowTest, UnreadablePlanStaysWaitingAndNextClickRetries) {
    folder.WritePlan(kOldPlan);
    int fd = ::open(folder.Plan().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // The lock works against the window's own open although both are in one process, and it lasts
    // until the descriptor is closed after the click.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // another program writing it
    Click();
    ::close(fd);
    ASSERT_EQ(exceptionBoxes.Shown().size(), 1u);
    EXPECT_EQ(exceptionBoxes.Shown()[0].caption, "Brimsel");
    // The box text ends in a full stop that the exception's own message does not have.
    EXPECT_EQ(exceptionBoxes.Shown()[0].text, "ファイル Plan.txt は開けません.");
    EXPECT_FALSE(window->Converted);
    EXPECT_EQ(LabelText(), "変換開始待ち");

    Click();
    ExpectConverted();
    // The same window has loaded and converted the file, with no restart after the failure.
    EXPECT_EQ(window->Lines->Get(0), "38766:0:abc:");
}

struct SaveFailureRow {
    const char* name;
    // Makes the save fail; what it returns undoes that.
    std::function<std::function<void()>(const PlanFolder&)> breakSave;
    std::string box;
};

// Each row breaks the save in its own way after a good first click; the shared test then checks
// that nothing was lost and that a repeated click succeeds.
class SaveFailureTest : public WindowTest, public ::testing::WithParamInterface<SaveFailureRow> {};

TEST_P(SaveFailureTest, KeepsTheFileAndTheConvertedWindow) {
    folder.WritePlan(kOldPlan);
    Click();
    // Read before the save is broken, since one row removes the file and another locks it.
    const std::string onDisk = std::filesystem::is_regular_file(folder.Plan()) ? folder.ReadPlan() : "";
    {
        auto repair = GetParam().breakSave(folder);
        Click();
        ASSERT_EQ(exceptionBoxes.Shown().size(), 1u);
        EXPECT_EQ(exceptionBoxes.Shown()[0].caption, "Brimsel");
        EXPECT_EQ(exceptionBoxes.Shown()[0].text, GetParam().box);
        ExpectConverted();
        EXPECT_EQ(window->Lines->Get(0), "38766:0:abc:");
        // In the FolderTookItsPlace row there is no regular file left to compare.
        if (std::filesystem::is_regular_file(folder.Plan())) {
            EXPECT_EQ(folder.ReadPlan(), onDisk);
        }
        // Has to run before the next click, which would otherwise meet the same failure.
        repair();
    }
    Click();  // the next click saves again
    // Holds for the FolderTookItsPlace row too: its repair leaves no file at all, so the text can
    // only come from the list the window kept.
    EXPECT_EQ(folder.ReadPlan(), kConvertedPlan);
    EXPECT_FALSE(window->isVisible());
}

// Sets the faults at once and returns the function that clears them by setting an empty
// FileFaults.
std::function<void()> Faults(FileFaults faults) {
    SetFileFaultsForTesting(std::move(faults));
    return [] { SetFileFaultsForTesting({}); };
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailureTest,
                         ::testing::Values(SaveFailureRow{"DiskFull",
                                                          [](const PlanFolder&) {
                                                              FileFaults faults;
                                                              // The hook's result is the errno value that the
                                                              // write is to fail with.
                                                              faults.write = [](int) { return ENOSPC; };
                                                              return Faults(faults);
                                                          },
                                                          "ストリームへの書き込みエラー."},
                                           SaveFailureRow{"FileRefusesWriting",
                                                          [](const PlanFolder&) {
                                                              FileFaults faults;
                                                              // Fails the opening and not the writing, which is
                                                              // why this row expects the "cannot create" message
                                                              // instead of the stream error.
                                                              faults.openInPlace = [](const std::string&) {
                                                                  return EACCES;
                                                              };
                                                              return Faults(faults);
                                                          },
                                                          "ファイル Plan.txt を作成できません."},
                                           // The save reads the file again first (another program may have
                                           // written it since the first click); a file held for writing
                                           // cannot be read, and what was not read is not written over.
                                           SaveFailureRow{"HeldByAnotherProgram",
                                                          [](const PlanFolder& f) {
                                                              // Opened after the first click, so the load has
                                                              // succeeded and just the second reading meets the
                                                              // lock. The returned function owns the descriptor,
                                                              // and closing it releases the lock.
                                                              int fd = ::open(f.Plan().c_str(), O_RDONLY);
                                                              ::flock(fd, LOCK_EX | LOCK_NB);
                                                              return std::function<void()>([fd] { ::close(fd); });
                                                          },
                                                          "ファイル Plan.txt は開けません."},
                                           SaveFailureRow{"FolderTookItsPlace",
                                                          [](const PlanFolder& f) {
                                                              // The file has to go first: a directory cannot be
                                                              // created under a name that is taken.
                                                              std::filesystem::remove(f.Plan());
                                                              std::filesystem::create_directory(f.Plan());
                                                              // The path is captured by value because the function
                                                              // runs after this lambda has returned.
                                                              return std::function<void()>(
                                                                  [p = f.Plan()] { std::filesystem::remove(p); });
                                                          },
                                                          "ファイル Plan.txt を作成できません."}),
                         RowName{});

}  // namespace
}  // namespace zv::test
