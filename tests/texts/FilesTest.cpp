/*
 * Exercises the file helpers on real entries in a temporary folder: existence checks, the current
 * folder, reading whole files, and finding names whose letter case differs. Failed reads must
 * raise FileOpenError with the path as the caller wrote it. The last test needs no files, since it
 * only takes Windows paths apart. Tests that change the current folder change it for the whole
 * process, so they save the old one and put it back.
 */
#include <gtest/gtest.h>

#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::test {
namespace {

// Each test gets its own fixture object and thus a fresh folder holding a file, a folder, a link
// to the file and a link whose target was never made.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(dir.PathOf("file.txt"), "x");
        std::filesystem::create_directory(dir.PathOf("folder"));
        std::filesystem::create_symlink(dir.PathOf("file.txt"), dir.PathOf("link"));
        std::filesystem::create_symlink(dir.PathOf("gone"), dir.PathOf("dangling"));
    }
    TempFolder dir;
};

TEST_F(FilesTest, ExistenceOfEachKindOfPath) {
    struct Row {
        std::string name;
        std::string path;
        bool exists, isFile;
    };
    // Links are followed, so one without a target does not exist. The NUL row has to be refused as
    // a whole: passed on as a C string, it would end after "file.txt" and wrongly find that file.
    const Row rows[] = {
        {"RegularFile", dir.PathOf("file.txt"), true, true},
        {"Folder", dir.PathOf("folder"), true, false},
        {"FolderWithSlash", dir.PathOf("folder") + "/", true, false},
        {"LinkToFile", dir.PathOf("link"), true, true},
        {"DanglingLink", dir.PathOf("dangling"), false, false},
        {"Missing", dir.PathOf("missing.txt"), false, false},
        {"Empty", "", false, false},
        {"NulCutsTheName", dir.PathOf("file.txt") + std::string("\0x", 2), false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PathExists(row.path), row.exists) << row.name;
        EXPECT_EQ(FileExists(row.path), row.isFile) << row.name;
    }
}

TEST_F(FilesTest, CurrentDirEndsInOneSeparator) {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.PathOf("folder"));
    std::string inFolder = CurrentDirWithSeparator();
    std::filesystem::current_path("/");
    std::string atRoot = CurrentDirWithSeparator();
    // Restored before the checks, so a failure cannot leave later tests at the root.
    std::filesystem::current_path(previous);
    // The system reports the current folder with links resolved, so the expected path is resolved
    // too. At the root, the separator is already there and must not be doubled.
    EXPECT_EQ(inFolder, std::filesystem::canonical(dir.PathOf("folder")).string() + "/");
    EXPECT_EQ(atRoot, "/");
}

TEST_F(FilesTest, ReadsEveryByteAsItIs) {
    // The length 8 takes in the literal's own closing NUL after its seven characters. Together
    // with CR LF and 0xFF, this catches any reading as text or up to a NUL.
    std::string bytes("a\r\nb\0c\xFF", 8);
    bytes += std::string(300000, 'z');  // more than one read
    WriteBytes(dir.PathOf("data.bin"), bytes);
    EXPECT_EQ(ReadWholeFile(dir.PathOf("data.bin")), bytes);
    WriteBytes(dir.PathOf("empty.bin"), "");
    EXPECT_EQ(ReadWholeFile(dir.PathOf("empty.bin")), "");
}

TEST_F(FilesTest, ReadFailuresNameThePathAsPassed) {
    auto previous = std::filesystem::current_path();
    // Lets the paths below be relative, which shows that the message neither completes nor
    // shortens them.
    std::filesystem::current_path(dir.Dir());
    ::mkfifo("pipe", 0600);
    // The pipe has no writer, so a plain blocking open would hang here instead of failing. The
    // last name is 予 followed by a stray FF, and only that byte is replaced in the message.
    const std::string paths[] = {"missing.txt", "./folder", "folder/../missing.txt",
                                 "pipe",        "",         "\xE4\xBA\x88\xFF.txt"};
    for (const std::string& path : paths)
        EXPECT_EQ(MessageOf<FileOpenError>([&] { ReadWholeFile(path); }),
                  "ファイル " + (path == "\xE4\xBA\x88\xFF.txt" ? std::string("予\xEF\xBF\xBD.txt") : path) +
                      " は開けません");
    std::filesystem::current_path(previous);
}

// A save in progress holds the file exclusively; other readers may share it.
TEST_F(FilesTest, ReadIsRefusedOnlyWhileAWriterHoldsTheFile) {
    // A flock lock belongs to the open file, not to the process, so this descriptor can stand in
    // for another program.
    int holder = ::open(dir.PathOf("file.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    EXPECT_EQ(ReadWholeFile(dir.PathOf("file.txt")), "x");
    // Turns the shared lock into an exclusive one. The call waits for other locks to go, so a lock
    // left behind by the read above would hang it.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_EQ(MessageOf<FileOpenError>([&] { ReadWholeFile(dir.PathOf("file.txt")); }),
              "ファイル " + dir.PathOf("file.txt") + " は開けません");
    ::close(holder);
    // Closing the only descriptor released the lock, so the same read works again.
    EXPECT_EQ(ReadWholeFile(dir.PathOf("file.txt")), "x");
}

// Names carried over from Windows, where letter case does not count.
struct CaseRow {
    std::string name;
    std::vector<std::string> inFolder;  // entries made first
    std::string lookedFor;
    std::string found;  // the name the path resolves to
};

class NameIgnoringCase : public ::testing::TestWithParam<CaseRow> {};

TEST_P(NameIgnoringCase, FindsTheOneEntryOfThatNameInAnyCase) {
    const CaseRow& row = GetParam();
    TempFolder dir;
    for (const std::string& entry : row.inFolder) WriteBytes(dir.PathOf(entry), "x");
    // With no match or more than one, the path comes back unchanged, so a caller can open or
    // create it as given.
    EXPECT_EQ(PathIgnoringCase(dir.PathOf(row.lookedFor)), dir.PathOf(row.found));
}

// An exact name wins even when another spelling is present; without one, two candidates are
// ambiguous and neither is picked. Those rows need a file system that tells letter case apart. In
// the last row "t" and "T" match, but é and É differ in bytes outside ASCII, so nothing is found.
INSTANTIATE_TEST_SUITE_P(
    Files, NameIgnoringCase,
    ::testing::Values(
        CaseRow{"Exact", {"Option.dat", "Option.Dat"}, "Option.dat", "Option.dat"},
        CaseRow{"OtherCase", {"Option.Dat"}, "Option.dat", "Option.Dat"},
        CaseRow{"AllUpper", {"PLAN.TXT", "Wall.jpg"}, "Plan.txt", "PLAN.TXT"},
        CaseRow{"TwoCandidatesLeaveThePathAsItIs", {"PLAN.TXT", "plan.txt"}, "Plan.txt", "Plan.txt"},
        CaseRow{"NoneLeavesThePathAsItIs", {"Plans.txt"}, "Plan.txt", "Plan.txt"},
        CaseRow{"OnlyAsciiLettersFold", {"\xC3\xA9t\xC3\xA9.txt"}, "\xC3\x89T\xC3\x89.txt", "\xC3\x89T\xC3\x89.txt"}),
    RowName{});

TEST(NameIgnoringCaseBare, ABareNameIsLookedForInTheCurrentFolder) {
    TempFolder dir;
    WriteBytes(dir.PathOf("HELP.txt"), "x");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Dir());
    // The result stays a bare name, with no folder put in front.
    EXPECT_EQ(PathIgnoringCase("Help.TXT"), "HELP.txt");
    std::filesystem::current_path(previous);
}

TEST(WindowsPaths, GiveTheirLastName) {
    // A drive letter or a backslash marks a Windows path; others give an empty string, even when
    // they contain slashes. Once marked, both kinds of slash separate names. The search has to
    // step over two-byte characters: taking the last 5C byte as a separator would turn 表.jpg into
    // ".jpg".
    const struct {
        std::string path, lastName;
    } rows[] = {
        {"C:\\Program Files\\Calendar\\Wall.jpg", "Wall.jpg"},
        {"d:Wall.jpg", "Wall.jpg"},
        {"..\\pictures\\Panel.bmp", "Panel.bmp"},
        {"C:/mixed\\folders/Wall.jpg", "Wall.jpg"},
        // 表 is 0x95 0x5C in code page 932: its second byte is no separator.
        {"C:\\\x95\x5C\\\x95\x5C.jpg", "\x95\x5C.jpg"},
        {"/home/user/Wall.jpg", ""},
        {"Wall.jpg", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(WindowsPathLastName(row.path), row.lastName) << row.path;
}

}  // namespace
}  // namespace zv::test
