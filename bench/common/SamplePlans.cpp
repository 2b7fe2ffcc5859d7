/*
 * Makes plan lines from a fixed word list and a seeded generator, and joins lines into the bytes
 * of a file. The same arguments give the same lines with the same standard library, so runs can be
 * compared.
 */
#include "bench/common/SamplePlans.h"

#include <random>

#include "platform/texts/CodePage932.h"

namespace zv::bench {

std::vector<std::string> SamplePlanLines(int count, TDateTime firstDay, int daySpan, std::uint32_t seed) {
    static const char* const kWords[] = {"会議",
                                         "歯医者 15時",
                                         "誕生日のプレゼントを買う",
                                         "締め切り",
                                         "打ち合わせ",
                                         "ゴミ出し",
                                         "請求書の支払い（電気・ガス）",
                                         "表示確認",
                                         "ソフト更新",
                                         "申請書",
                                         "出張",
                                         "ｶﾞｽ点検",
                                         "ＰＴＡ",
                                         "通院",
                                         "車検",
                                         "年賀状",
                                         "送別会",
                                         "Team meeting",
                                         "gym",
                                         "Review notes"};
    std::vector<std::string> words;
    // Converted once up front; the loop then joins whole words as bytes, which cannot split a
    // two-byte character.
    for (const char* word : kWords) words.push_back(Sjis(word));
    std::mt19937 random(seed);
    // daySpan must be at least 1, or the range of days would be empty. With 3650 the offsets run
    // from 0 to 3649.
    std::uniform_int_distribution<int> day(0, daySpan - 1), chance(0, 9), lead(1, 30);
    std::uniform_int_distribution<std::size_t> word(0, words.size() - 1);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    const auto first = static_cast<std::int64_t>(firstDay);
    for (int i = 0; i < count; ++i) {
        // About eight lines in ten get 0; the lead is drawn only for the others, from 1 to 30.
        const int leadDays = chance(random) < 8 ? 0 : lead(random);
        std::string text = words[word(random)];
        // About three texts in ten get a second word, possibly the same one again.
        if (chance(random) < 3) text += words[word(random)];
        // With first 100, day offset 5, lead 3 and the word gym the line is "105:3:gym:". No word
        // holds a colon, so each line has exactly three.
        lines.push_back(std::to_string(first + day(random)) + ":" + std::to_string(leadDays) + ":" + text + ":");
    }
    return lines;
}

// The last line gets its CR LF too; no lines give an empty string.
std::string JoinWithCrLf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace zv::bench
