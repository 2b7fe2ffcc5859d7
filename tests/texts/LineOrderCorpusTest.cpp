// The line order against the old platform's own: the shared corpus holds
// 1,500 plan lines and their ranks in the order its Japanese locale
// comparison (case ignored) gives them, lines it finds equal sharing a rank.
// Skipped when the corpus is not beside the project.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/texts/LineFile.h"
#include "platform/texts/LineOrder.h"
#include "tests/support/CollationOrder.h"
#include "tests/support/FileBytes.h"

namespace zv::test {
namespace {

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

class LineOrderCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = std::string(ZV_CORPUS_DIR) + "/order";
        if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no corpus at " << folder;
        lines_ = SplitLines(ReadBytes(folder + "/plan-lines.cp932"));
        std::istringstream table(ReadBytes(folder + "/plan-lines.rank"));
        std::string row;
        while (std::getline(table, row)) {
            const std::size_t tab = row.find('\t');
            ASSERT_NE(tab, std::string::npos) << row;
            ranked_.push_back({std::stoi(row.substr(0, tab)), BytesOf(row.substr(tab + 1))});
        }
        for (const RankedLine& line : ranked_) rankOf_[line.bytes] = line.rank;
    }

    std::vector<std::string> lines_;  // in the file's order
    std::vector<RankedLine> ranked_;  // in rank order
    std::map<std::string, int> rankOf_;
};

TEST_F(LineOrderCorpus, BothFilesHoldTheSameLines) {
    ASSERT_EQ(lines_.size(), 1500u);
    std::vector<std::string> inFile = lines_, inRanks;
    for (const RankedLine& line : ranked_) inRanks.push_back(line.bytes);
    std::sort(inFile.begin(), inFile.end());
    std::sort(inRanks.begin(), inRanks.end());
    EXPECT_EQ(inFile, inRanks);
}

TEST_F(LineOrderCorpus, SortingGivesRanksThatNeverGoDown) {
    std::mt19937 random(7);
    std::vector<std::string> lines = lines_;
    for (int round = 0; round < 3; ++round) {
        if (round > 0) std::shuffle(lines.begin(), lines.end(), random);
        std::vector<std::string> sorted = lines;
        SortLines(sorted);
        ASSERT_EQ(sorted.size(), lines.size());
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_LE(rankOf_.at(sorted[i - 1]), rankOf_.at(sorted[i]))
                << "round " << round << ", line " << i << ": " << sorted[i - 1] << " / " << sorted[i];
    }
}

// Neighbours in rank order: equal when they share a rank, else in order.
TEST_F(LineOrderCorpus, CompareLinesAgreesWithEveryNeighbourPair) {
    for (std::size_t i = 1; i < ranked_.size(); ++i) {
        const RankedLine& before = ranked_[i - 1];
        const RankedLine& after = ranked_[i];
        const int order = CompareLines(before.bytes, after.bytes);
        if (before.rank == after.rank)
            EXPECT_EQ(order, 0) << before.bytes << " / " << after.bytes;
        else
            EXPECT_LT(order, 0) << before.bytes << " / " << after.bytes;
    }
}

}  // namespace
}  // namespace zv::test
