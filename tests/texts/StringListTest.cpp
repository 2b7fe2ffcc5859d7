#include <gtest/gtest.h>

#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/StringList.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"
#include "tests/support/StringListOf.h"
#include "tests/support/TempFolder.h"

#include <functional>

namespace zv::test {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

TEST(StringListTest, AddPutDeleteClearAndCopy) {
    StringList list = ListOf({"a", "b", "c"});
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(2), "c");
    list.Put(1, "B");
    // Later items move down by one: {a, B, c} becomes {B, c}.
    list.Delete(0);
    EXPECT_EQ(list.Items(), (Lines{"B", "c"}));

    StringList copy;
    // A line already in the target shows that Assign replaces the content and does not append to
    // it.
    copy.Add("replaced");
    copy.Assign(list);
    list.Put(0, "changed");  // the copy is its own
    EXPECT_EQ(copy.Items(), (Lines{"B", "c"}));

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

struct IndexRow {
    std::string name;
    Lines items;
    // Takes the list by non-const reference so that Put and Delete fit the same table as Get.
    std::function<void(StringList&)> access;
    std::string message;
};

class StringListIndex : public ::testing::TestWithParam<IndexRow> {};

TEST_P(StringListIndex, OutOfRangeRaisesTheListErrorWithTheIndex) {
    StringList list = ListOf(GetParam().items);
    EXPECT_EQ(MessageOf<ListIndexError>([&] { GetParam().access(list); }), GetParam().message);
    // The index has to be checked before anything is altered: a refused Put or Delete leaves the
    // items as they were.
    EXPECT_EQ(list.Items(), GetParam().items);
}

// The error's text for an index.
std::string OutOfRange(int index) { return "リストのインデックスが範囲を超えています (" + std::to_string(index) + ")"; }
const Lines kAbc{"a", "b", "c"};

INSTANTIATE_TEST_SUITE_P(
    StringList, StringListIndex,
    ::testing::Values(IndexRow{"GetCount", kAbc, [](StringList& l) { l.Get(3); }, OutOfRange(3)},
                      IndexRow{"GetNegative", kAbc, [](StringList& l) { l.Get(-1); }, OutOfRange(-1)},
                      IndexRow{"PutCount", kAbc, [](StringList& l) { l.Put(3, "x"); }, OutOfRange(3)},
                      IndexRow{"DeleteFar", kAbc, [](StringList& l) { l.Delete(100); }, OutOfRange(100)},
                      IndexRow{"DeleteNegative", kAbc, [](StringList& l) { l.Delete(-2); }, OutOfRange(-2)},
                      IndexRow{"GetInEmptyList", {}, [](StringList& l) { l.Get(0); }, OutOfRange(0)}),
    RowName{});

TEST(StringListFile, SavesAndLoadsAsALineFile) {
    TempFolder dir;
    std::string path = dir.PathOf("Plan.txt");
    // The sample holds an empty middle line and double-byte text; in code page 932 the second byte
    // of 表 is 0x5C, the backslash.
    StringList list = ListOf({"38766:0:" + Sjis("表示") + ":", "", "38767:2:x:"});
    list.SaveToFile(path);
    // Every item ends with CR LF, the last one included, so the empty item is a bare CR LF.
    EXPECT_EQ(ReadBytes(path), "38766:0:" + Sjis("表示") + ":\r\n\r\n38767:2:x:\r\n");
    StringList loaded = ListOf({"stale"});
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Items(), list.Items());
}

TEST(StringListFile, AFailedLoadKeepsTheListAndNamesTheFile) {
    // Starts with an item so that a load which cleared the list before opening the file would be
    // noticed.
    StringList list = ListOf({"kept"});
    EXPECT_EQ(MessageOf<FileOpenError>([&] { list.LoadFromFile("Plan.txt.missing"); }),
              "ファイル Plan.txt.missing は開けません");
    EXPECT_EQ(list.Items(), Lines{"kept"});
}

TEST(StringListSort, UsesTheLineOrder) {
    StringList list = ListOf({"38766:2:c:", "38766:10:b:", "38765:0:x:", "ABC", "abc", "38766:0:a:"});
    list.Sort();
    // Lines compare character by character, not as numbers: "38766:10" comes before "38766:2"
    // because '1' is less than '2'. Digits sort before letters and capitals before small letters.
    EXPECT_EQ(list.Items(), (Lines{"38765:0:x:", "38766:0:a:", "38766:10:b:", "38766:2:c:", "ABC", "abc"}));
}

}  // namespace
}  // namespace zv::test
