// The line order against the old platform's own: each pair of files in the
// shared corpus's order folder holds lines (NAME.cp932) and their ranks in the
// order its Japanese locale comparison (case ignored) gives them (NAME.rank),
// lines it finds equal sharing a rank. Every pair found there is checked, so a
// set added to the folder is checked without a change here. Skipped when the
// corpus is not beside the project.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/texts/CodePage932.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/LineOrder.h"
#include "tests/support/CollationOrder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

const std::string kFolder = std::string(ZV_CORPUS_DIR) + "/order";

struct CorpusSet {
    std::string name;  // the stem as a test name can have it
    std::string stem;  // the files' name without .cp932 and .rank
};

// The sets of the folder, by name; one row that skips when there is none.
std::vector<CorpusSet> CorpusSets() {
    std::vector<CorpusSet> sets;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder, error)) {
        const std::filesystem::path path = entry.path();
        if (path.extension() == ".rank" &&
            std::filesystem::exists(std::filesystem::path(path).replace_extension(".cp932"))) {
            std::string stem = path.stem().string(), name = stem;
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            sets.push_back({name, stem});
        }
    }
    std::sort(sets.begin(), sets.end(), [](const CorpusSet& a, const CorpusSet& b) { return a.name < b.name; });
    if (sets.empty()) sets.push_back({"NoCorpus", ""});
    return sets;
}

struct RankedLine {
    int rank;
    std::string bytes;
};

std::string BytesOf(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

class LineOrderCorpus : public ::testing::TestWithParam<CorpusSet> {
protected:
    void SetUp() override {
        if (GetParam().stem.empty()) GTEST_SKIP() << "no corpus at " << kFolder;
        const std::string stem = kFolder + "/" + GetParam().stem;
        lines_ = SplitLines(ReadBytes(stem + ".cp932"));
        std::istringstream table(ReadBytes(stem + ".rank"));
        std::string row;
        while (std::getline(table, row)) {
            if (row.empty()) continue;
            const std::size_t tab = row.find('\t');
            ASSERT_NE(tab, std::string::npos) << row;
            ranked_.push_back({std::stoi(row.substr(0, tab)), BytesOf(row.substr(tab + 1))});
        }
        ASSERT_FALSE(ranked_.empty()) << stem << ".rank";
        for (const RankedLine& line : ranked_) rankOf_[line.bytes] = line.rank;
    }

    std::vector<std::string> lines_;  // in the file's order
    std::vector<RankedLine> ranked_;  // in rank order
    std::map<std::string, int> rankOf_;
};

TEST_P(LineOrderCorpus, BothFilesHoldTheSameLines) {
    ASSERT_EQ(lines_.size(), ranked_.size());
    std::vector<std::string> inFile = lines_, inRanks;
    for (const RankedLine& line : ranked_) inRanks.push_back(line.bytes);
    std::sort(inFile.begin(), inFile.end());
    std::sort(inRanks.begin(), inRanks.end());
    EXPECT_EQ(inFile, inRanks);
    for (std::size_t i = 1; i < ranked_.size(); ++i) ASSERT_LE(ranked_[i - 1].rank, ranked_[i].rank) << "row " << i;
}

TEST_P(LineOrderCorpus, SortingGivesRanksThatNeverGoDown) {
    std::mt19937 random(7);
    std::vector<std::string> lines = lines_;
    for (int round = 0; round < 3; ++round) {
        if (round > 0) std::shuffle(lines.begin(), lines.end(), random);
        std::vector<std::string> sorted = lines;
        SortLines(sorted);
        ASSERT_EQ(sorted.size(), lines.size());
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_LE(rankOf_.at(sorted[i - 1]), rankOf_.at(sorted[i]))
                << "round " << round << ", line " << i << ": " << Cp932ToUtf8Lossy(sorted[i - 1]) << " / "
                << Cp932ToUtf8Lossy(sorted[i]);
    }
}

// Neighbours in rank order: equal when they share a rank, else in order.
// Counts those that are not, and shows the first few.
TEST_P(LineOrderCorpus, CompareLinesAgreesWithEveryNeighbourPair) {
    std::size_t wrong = 0;
    std::ostringstream shown;
    for (std::size_t i = 1; i < ranked_.size(); ++i) {
        const RankedLine& before = ranked_[i - 1];
        const RankedLine& after = ranked_[i];
        const int order = CompareLines(before.bytes, after.bytes);
        if (before.rank == after.rank ? order == 0 : order < 0) continue;
        if (++wrong <= 40)
            shown << "\n  rank " << before.rank << " / " << after.rank << ": " << Cp932ToUtf8Lossy(before.bytes)
                  << " / " << Cp932ToUtf8Lossy(after.bytes) << " compares " << order;
    }
    EXPECT_EQ(wrong, 0u) << "neighbours out of order among " << ranked_.size() << " lines:" << shown.str();
}

INSTANTIATE_TEST_SUITE_P(Sets, LineOrderCorpus, ::testing::ValuesIn(CorpusSets()), RowName{});

}  // namespace
}  // namespace zv::test
