#include "platform/texts/Errors.h"
#include "platform/texts/Files.h"
#include "tests/texts/TestSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteBytes(dir.Path("file.txt"), "x");
        std::filesystem::create_directory(dir.Path("folder"));
        std::filesystem::create_symlink(dir.Path("file.txt"), dir.Path("link"));
        std::filesystem::create_symlink(dir.Path("gone"), dir.Path("dangling"));
    }
    test::TempDir dir;
};

TEST_F(FilesTest, ExistenceOfEachKindOfPath) {
    struct Row {
        std::string name;
        std::string path;
        bool exists, isFile;
    };
    const Row rows[] = {
        {"RegularFile", dir.Path("file.txt"), true, true},
        {"Folder", dir.Path("folder"), true, false},
        {"FolderWithSlash", dir.Path("folder") + "/", true, false},
        {"LinkToFile", dir.Path("link"), true, true},
        {"DanglingLink", dir.Path("dangling"), false, false},
        {"Missing", dir.Path("missing.txt"), false, false},
        {"Empty", "", false, false},
        {"NulCutsTheName", dir.Path("file.txt") + std::string("\0x", 2), false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PathExists(row.path), row.exists) << row.name;
        EXPECT_EQ(FileExists(row.path), row.isFile) << row.name;
    }
}

TEST_F(FilesTest, CurrentDirEndsInOneSeparator) {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path("folder"));
    std::string inFolder = CurrentDirWithSeparator();
    std::filesystem::current_path("/");
    std::string atRoot = CurrentDirWithSeparator();
    std::filesystem::current_path(previous);
    EXPECT_EQ(inFolder, std::filesystem::canonical(dir.Path("folder")).string() + "/");
    EXPECT_EQ(atRoot, "/");
}

TEST_F(FilesTest, ReadsEveryByteAsItIs) {
    std::string bytes("a\r\nb\0c\xFF", 8);
    bytes += std::string(300000, 'z');  // more than one read
    test::WriteBytes(dir.Path("data.bin"), bytes);
    EXPECT_EQ(ReadWholeFile(dir.Path("data.bin")), bytes);
    test::WriteBytes(dir.Path("empty.bin"), "");
    EXPECT_EQ(ReadWholeFile(dir.Path("empty.bin")), "");
}

TEST_F(FilesTest, ReadFailuresNameThePathAsPassed) {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    ::mkfifo("pipe", 0600);
    const std::string paths[] = {"missing.txt", "./folder", "folder/../missing.txt", "pipe", "", "\xE4\xBA\x88\xFF.txt"};
    for (const std::string& path : paths)
        test::ExpectError<FileOpenError>([&] { ReadWholeFile(path); },
                                         "ファイル " + (path == "\xE4\xBA\x88\xFF.txt" ? std::string("予\xEF\xBF\xBD.txt") : path) +
                                             " は開けません");
    std::filesystem::current_path(previous);
}

// A save in progress holds the file exclusively; other readers may share it.
TEST_F(FilesTest, ReadIsRefusedOnlyWhileAWriterHoldsTheFile) {
    int holder = ::open(dir.Path("file.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    EXPECT_EQ(ReadWholeFile(dir.Path("file.txt")), "x");
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    test::ExpectError<FileOpenError>([&] { ReadWholeFile(dir.Path("file.txt")); },
                                     "ファイル " + dir.Path("file.txt") + " は開けません");
    ::close(holder);
    EXPECT_EQ(ReadWholeFile(dir.Path("file.txt")), "x");
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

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
    test::TempDir dir;
    for (const std::string& entry : row.inFolder) test::WriteBytes(dir.Path(entry), "x");
    EXPECT_EQ(PathIgnoringCase(dir.Path(row.lookedFor)), dir.Path(row.found));
}

INSTANTIATE_TEST_SUITE_P(
    Files, NameIgnoringCase,
    ::testing::Values(CaseRow{"Exact", {"Option.dat", "Option.Dat"}, "Option.dat", "Option.dat"},
                      CaseRow{"OtherCase", {"Option.Dat"}, "Option.dat", "Option.Dat"},
                      CaseRow{"AllUpper", {"PLAN.TXT", "Wall.jpg"}, "Plan.txt", "PLAN.TXT"},
                      CaseRow{"TwoCandidatesLeaveThePathAsItIs", {"PLAN.TXT", "plan.txt"}, "Plan.txt", "Plan.txt"},
                      CaseRow{"NoneLeavesThePathAsItIs", {"Plans.txt"}, "Plan.txt", "Plan.txt"},
                      CaseRow{"OnlyAsciiLettersFold", {"\xC3\xA9t\xC3\xA9.txt"}, "\xC3\x89T\xC3\x89.txt",
                              "\xC3\x89T\xC3\x89.txt"}),
    test::RowName{});

TEST(NameIgnoringCaseBare, ABareNameIsLookedForInTheCurrentFolder) {
    test::TempDir dir;
    test::WriteBytes(dir.Path("HELP.txt"), "x");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    EXPECT_EQ(PathIgnoringCase("Help.TXT"), "HELP.txt");
    std::filesystem::current_path(previous);
}

TEST(WindowsPaths, GiveTheirLastName) {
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
}  // namespace zv
