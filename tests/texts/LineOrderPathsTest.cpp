// The sort's ways through a list (sort keys, the check for lists already in
// order, the merge of a short tail) against the plain way the order is
// defined: every line decoded by ICU's converter (the single bytes only
// Windows maps as Windows does, any other undecodable byte as U+F700 + byte),
// case-folded, rewritten for the order, compared by the tailored collation,
// then by the marks the rewriting left, then by bytes. Each way must give
// exactly what the plain way gives.

#include <gtest/gtest.h>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/texts/CodePage932.h"
#include "platform/texts/LineCollation.h"
#include "platform/texts/LineOrder.h"
#include "platform/texts/LineOrderTailoring.h"
#include "platform/texts/LineOrderText.h"
#include "tests/support/RowName.h"

namespace zv::test {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

int Sign(int v) { return (v > 0) - (v < 0); }

void U_CALLCONV StandForBadBytes(const void*, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                                 UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) return;
    *error = U_ZERO_ERROR;
    for (int32_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(codeUnits[i]);
        const char32_t windows = WindowsOnlyByteCharacter(byte);
        UChar stand = static_cast<UChar>(windows != 0 ? windows : 0xF700 + byte);
        ucnv_cbToUWriteUChars(args, &stand, 1, 0, error);
    }
}

// The definition, with no shortcut.
class PlainOrder {
public:
    PlainOrder() {
        UErrorCode error = U_ZERO_ERROR;
        collator_ = ucol_clone(&LineOrderCollator(), &error);
        converter_ = ucnv_open("windows-932", &error);
        ucnv_setToUCallBack(converter_, StandForBadBytes, nullptr, nullptr, nullptr, &error);
        EXPECT_TRUE(U_SUCCESS(error));
    }
    ~PlainOrder() {
        ucnv_close(converter_);
        ucol_close(collator_);
    }

    OrderText Read(const std::string& line) {
        std::u16string decoded(line.size() + 1, u'\0'), folded(line.size() * 3 + 1, u'\0');
        UErrorCode error = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter_);
        const int32_t n = ucnv_toUChars(converter_, decoded.data(), static_cast<int32_t>(decoded.size()), line.data(),
                                        static_cast<int32_t>(line.size()), &error);
        const int32_t m = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), decoded.data(), n,
                                        U_FOLD_CASE_DEFAULT, &error);
        EXPECT_TRUE(U_SUCCESS(error));
        folded.resize(static_cast<std::size_t>(m));
        OrderText read{folded, {}};
        RewriteForOrder(read.text, read.marks);
        return read;
    }

    // The order without the tie between equal lines: collation, then marks.
    int Order(const std::string& a, const std::string& b) {
        const OrderText x = Read(a), y = Read(b);
        const int c = ucol_strcoll(collator_, x.text.data(), static_cast<int32_t>(x.text.size()), y.text.data(),
                                   static_cast<int32_t>(y.text.size()));
        return c != 0 ? Sign(c) : Sign(x.marks.compare(y.marks));
    }

    bool Before(const std::string& a, const std::string& b) {
        const int c = Order(a, b);
        return c != 0 ? c < 0 : a < b;
    }

private:
    UCollator* collator_ = nullptr;
    UConverter* converter_ = nullptr;
};

// Lines that begin like plan lines (digits and colons) and go on with text.
Lines DigitLedLines(std::size_t count, unsigned seed) {
    const std::vector<std::string> heads = {"",      ":",      "0",       "1",        "9",        "10",
                                            "38766", "38766:", "38766:0", "38766:10", "38766:2:", "38766:0:",
                                            "3876",  "387660", "1:",      "10:"};
    const std::vector<std::string> tails = {"",        ":",        "a",        "A",    "0",
                                            " ",       "-",        "\x80",     "\x82", Sjis("会議"),
                                            Sjis("ｶ"), Sjis("０"), Sjis("："), "x:",   "\xED\x40"};
    std::mt19937 random(seed);
    Lines lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(heads[random() % heads.size()] + heads[random() % heads.size()] +
                        tails[random() % tails.size()]);
    return lines;
}

// Lines of every kind the order must handle: plan lines, case twins, kana,
// hyphens, apostrophes and prolonged sound marks, code page duplicates, the
// bytes only Windows maps, undecodable bytes, a lead byte at the end, repeats.
Lines MixedLines(std::size_t count, unsigned seed) {
    const std::vector<std::string> pieces = {"a",       "A",        ":",        "0",         "1",        "9",
                                             "38766:",  "38766:0:", "38765:2:", "38766:10:", Sjis("あ"), Sjis("ア"),
                                             Sjis("ｱ"), Sjis("予"), Sjis("ａ"), Sjis("Ａ"),  "\xED\x40", "\xFA\x5C",
                                             "-",       "'",        Sjis("－"), Sjis("ー"),  Sjis("ｰ"),  Sjis("か"),
                                             "\x80",    "\xA0",     "\xFD",     "\x82"};
    std::mt19937 random(seed);
    Lines lines;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && random() % 10 == 0) {
            lines.push_back(lines[random() % lines.size()]);
            continue;
        }
        std::string line;
        for (std::size_t j = random() % 6; j > 0; --j) line += pieces[random() % pieces.size()];
        lines.push_back(line);
    }
    return lines;
}

// The lines in order with `count` of them, picked at random, moved to the
// end in random order: lines added to a list in order.
Lines WithTail(const Lines& ordered, std::mt19937& random, std::size_t count) {
    Lines lines = ordered;
    Lines tail;
    for (std::size_t i = 0; i < count && !lines.empty(); ++i) {
        const auto at = lines.begin() + static_cast<std::ptrdiff_t>(random() % lines.size());
        tail.push_back(*at);
        lines.erase(at);
    }
    std::shuffle(tail.begin(), tail.end(), random);
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

struct Arrangement {
    const char* name;
    // Turns the lines in order into the list the sort is given.
    Lines (*arrange)(const Lines& ordered, std::mt19937& random);
};

const Arrangement kArrangements[] = {
    {"random",
     [](const Lines& s, std::mt19937& r) {
         Lines l = s;
         std::shuffle(l.begin(), l.end(), r);
         return l;
     }},
    {"in_order", [](const Lines& s, std::mt19937&) { return s; }},
    {"reversed", [](const Lines& s, std::mt19937&) { return Lines(s.rbegin(), s.rend()); }},
    {"short_tail_added", [](const Lines& s, std::mt19937& r) { return WithTail(s, r, 12); }},
    {"tail_of_an_eighth_added", [](const Lines& s, std::mt19937& r) { return WithTail(s, r, s.size() / 8); }},
    {"tail_over_an_eighth_added", [](const Lines& s, std::mt19937& r) { return WithTail(s, r, s.size() / 8 + 1); }},
    {"first_line_last",
     [](const Lines& s, std::mt19937&) {
         Lines l = s;
         std::rotate(l.begin(), l.begin() + 1, l.end());
         return l;
     }},
    {"last_line_first",
     [](const Lines& s, std::mt19937&) {
         Lines l = s;
         std::rotate(l.rbegin(), l.rbegin() + 1, l.rend());
         return l;
     }},
};

class SortArrangement : public ::testing::TestWithParam<Arrangement> {};

TEST_P(SortArrangement, GivesWhatThePlainOrderGives) {
    PlainOrder plain;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        Lines ordered = MixedLines(seed == 1 ? 2 : 700, seed);
        const Lines plans = DigitLedLines(300, seed);
        ordered.insert(ordered.end(), plans.begin(), plans.end());
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const std::string& a, const std::string& b) { return plain.Before(a, b); });
        std::mt19937 random(seed);
        Lines lines = GetParam().arrange(ordered, random);
        SortLines(lines);
        ASSERT_EQ(lines, ordered) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(LineOrder, SortArrangement, ::testing::ValuesIn(kArrangements), RowName{});

}  // namespace
}  // namespace zv::test
