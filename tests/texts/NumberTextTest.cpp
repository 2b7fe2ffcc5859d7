/*
 * Holds the conversions between text and numbers to tables of accepted and refused texts. Integer
 * and real rows go through one shared checker, which gets the converting call and its trying
 * partner as function pointers and expects both to agree with the row. Another test switches the
 * numeric locale of the whole process to see that reading real numbers does not follow it, and
 * puts the old one back. The last table covers writing integers as text.
 */
#include <gtest/gtest.h>

#include "platform/texts/CodePage932.h"
#include "platform/texts/Errors.h"
#include "platform/texts/NumberText.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RowName.h"

#include <clocale>
#include <limits>
#include <optional>
#include <type_traits>

namespace zv::test {
namespace {

using test::PrintTo;

// Both ways to read a number agree: the converting call gives the value or
// refuses quoting the text as the user sees it, and the trying call says
// whether the text converts and leaves its output alone when it does not.
template <typename Value>
void ExpectConvertsOrRefuses(Value (*convert)(std::string_view), bool (*tryConvert)(std::string_view, Value&),
                             const std::string& text, const std::optional<Value>& value, const std::string& kind) {
    // Real values are compared with EXPECT_DOUBLE_EQ, which allows a few units in the last place,
    // because values such as 0.025 have no exact binary form. Integers must match exactly.
    const auto expectValue = [](Value actual, Value expected) {
        if constexpr (std::is_floating_point_v<Value>)
            EXPECT_DOUBLE_EQ(actual, expected);
        else
            EXPECT_EQ(actual, expected);
    };
    // The text is in code page 932 while the message is UTF-8, so the expected quote is converted
    // first: the four bytes of "１２" become six.
    if (value)
        expectValue(convert(text), *value);
    else
        EXPECT_EQ(MessageOf<ConversionError>([&] { convert(text); }),
                  "'" + Cp932ToUtf8Lossy(text) + "' は" + kind + "ではありません");
    // No row expects 12345, so it works as a marker: a trying call that writes 0 or a half-read
    // number before refusing would be caught.
    Value tried = 12345;
    EXPECT_EQ(tryConvert(text, tried), value.has_value());
    expectValue(tried, value.value_or(12345));
}

struct IntRow {
    std::string name;
    std::string text;
    std::optional<std::int32_t> value;  // nullopt: refused
};

class IntegerText : public ::testing::TestWithParam<IntRow> {};

// The value type is deduced from both function pointers and from the row's optional, so all three
// must name the same type or the call does not compile.
TEST_P(IntegerText, ConvertsOrRefusesQuotingTheText) {
    ExpectConvertsOrRefuses(&StrToInt, &TryStrToInt, GetParam().text, GetParam().value, "整数");
}

// Leading spaces and one sign are accepted, but nothing may follow the digits. Decimal limits are
// those of 32 bits, so "-2147483648" converts and "2147483648" does not. Hex gives a 32-bit
// pattern: "$FFFFFFFF" is -1, and the sign is applied afterwards, so "-$FFFFFFFF" is 1. Leading
// zeros do not count towards its size: "$000000000010" is 16 while "$100000000" is refused.
INSTANTIATE_TEST_SUITE_P(
    NumberText, IntegerText,
    ::testing::Values(
        IntRow{"Zero", "0", 0}, IntRow{"Plain", "38766", 38766}, IntRow{"LeadingZeros", "000012", 12},
        IntRow{"LeadingSpaces", "   7", 7}, IntRow{"Plus", "+7", 7}, IntRow{"Minus", "-7", -7},
        IntRow{"SpacesThenSign", "  -7", -7}, IntRow{"Max", "2147483647", 2147483647},
        IntRow{"Min", "-2147483648", std::numeric_limits<std::int32_t>::min()}, IntRow{"DollarHex", "$1F", 31},
        IntRow{"LowerXHex", "x1f", 31}, IntRow{"UpperXHex", "X1F", 31}, IntRow{"ZeroXHex", "0x10", 16},
        IntRow{"ZeroUpperXHex", "0X10", 16}, IntRow{"SpacesThenHex", " $10", 16},
        IntRow{"HexTopBitNegative", "$80000000", std::numeric_limits<std::int32_t>::min()},
        IntRow{"HexAllOnes", "$FFFFFFFF", -1}, IntRow{"HexLargestPositive", "$7FFFFFFF", 2147483647},
        IntRow{"HexLeadingZeros", "$000000000010", 16}, IntRow{"MinusHex", "-$10", -16},
        IntRow{"MinusHexWraps", "-$FFFFFFFF", 1}, IntRow{"PlusZeroXHex", "+0x10", 16},
        // refused
        IntRow{"Empty", "", std::nullopt}, IntRow{"SpacesOnly", "   ", std::nullopt},
        IntRow{"TrailingSpace", "7 ", std::nullopt}, IntRow{"SpaceAfterSign", "- 7", std::nullopt},
        IntRow{"SignOnly", "-", std::nullopt}, IntRow{"TwoSigns", "--7", std::nullopt},
        IntRow{"Letter", "12a", std::nullopt}, IntRow{"Decimal", "1.0", std::nullopt},
        IntRow{"Tab", "\t7", std::nullopt}, IntRow{"AboveMax", "2147483648", std::nullopt},
        IntRow{"BelowMin", "-2147483649", std::nullopt}, IntRow{"Huge", "99999999999999999999", std::nullopt},
        IntRow{"HexTooBig", "$100000000", std::nullopt}, IntRow{"DollarOnly", "$", std::nullopt},
        IntRow{"ZeroXOnly", "0x", std::nullopt}, IntRow{"BadHexDigit", "$1G", std::nullopt},
        IntRow{"HexTrailingSpace", "$10 ", std::nullopt}, IntRow{"SpaceAfterDollar", "$ 10", std::nullopt},
        IntRow{"DoubleZeroX", "00x10", std::nullopt}, IntRow{"HexWithSignInside", "$-10", std::nullopt},
        IntRow{"FullWidthDigits", Sjis("１２"), std::nullopt}),
    RowName{});

struct FloatRow {
    std::string name;
    std::string text;
    // As in IntRow, nullopt marks a text that must be refused.
    std::optional<double> value;
};

class RealText : public ::testing::TestWithParam<FloatRow> {};

TEST_P(RealText, ConvertsOrRefusesQuotingTheText) {
    ExpectConvertsOrRefuses(&StrToFloat, &TryStrToFloat, GetParam().text, GetParam().value, "浮動小数点数");
}

// Unlike integers, real numbers may have spaces at both ends and take no hex form. Too small and
// too large are treated differently: "1e-400" becomes 0, while "1e400" is refused. The words "inf"
// and "nan" are refused too, although the C library's strtod reads them.
INSTANTIATE_TEST_SUITE_P(
    NumberText, RealText,
    ::testing::Values(FloatRow{"Integer", "42", 42.0}, FloatRow{"Fraction", "1.5", 1.5},
                      FloatRow{"Spaces", "  -2.25  ", -2.25}, FloatRow{"Plus", "+3", 3.0},
                      FloatRow{"LeadingPoint", ".5", 0.5}, FloatRow{"TrailingPoint", "5.", 5.0},
                      FloatRow{"Exponent", "1e3", 1000.0}, FloatRow{"ExponentSigned", "2.5E-2", 0.025},
                      FloatRow{"Underflow", "1e-400", 0.0}, FloatRow{"Empty", "", std::nullopt},
                      FloatRow{"PointOnly", ".", std::nullopt}, FloatRow{"Comma", "1,5", std::nullopt},
                      FloatRow{"ExponentWithoutDigits", "1e", std::nullopt}, FloatRow{"Hex", "0x10", std::nullopt},
                      FloatRow{"Dollar", "$10", std::nullopt}, FloatRow{"Infinity", "inf", std::nullopt},
                      FloatRow{"NaN", "nan", std::nullopt}, FloatRow{"Overflow", "1e400", std::nullopt},
                      FloatRow{"TwoPoints", "1.2.3", std::nullopt}, FloatRow{"SpaceInside", "1 5", std::nullopt},
                      FloatRow{"SpaceAfterSign", "- 1", std::nullopt}),
    RowName{});

// Qt programs run in the user's locale; a German one writes "1,5" and reads
// "1.5" as 1 with a C library call. The stored texts always use ".".
TEST(RealTextLocale, IgnoresTheProcessLocale) {
    // Passing nullptr only asks for the current locale. The returned string may be overwritten by
    // a later setlocale call, so its name is copied before the switch.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // A failed setlocale returns null and leaves the locale as it was, so the skip has nothing to
    // restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
    // The comma must be refused even while the German locale is in force.
    EXPECT_THROW(StrToFloat("1,5"), ConversionError);
    // The locale belongs to the whole process, so later tests would inherit the German one. A
    // failed EXPECT does not leave the test, so this line is still reached after a wrong value.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

struct IntToStrRow {
    std::string name;
    std::int64_t value;
    std::string text;
};

class IntegerToText : public ::testing::TestWithParam<IntToStrRow> {};

TEST_P(IntegerToText, WritesPlainDecimal) { EXPECT_EQ(IntToStr(GetParam().value), GetParam().text); }

// The rows reach beyond 32 bits, up to the largest 64-bit value. Int32Min matters because its
// magnitude, 2147483648, does not fit a signed 32-bit integer, so negating it at that width would
// fail.
INSTANTIATE_TEST_SUITE_P(NumberText, IntegerToText,
                         ::testing::Values(IntToStrRow{"Zero", 0, "0"}, IntToStrRow{"Day", 38766, "38766"},
                                           IntToStrRow{"Negative", -5, "-5"},
                                           IntToStrRow{"Int32Min", -2147483648LL, "-2147483648"},
                                           IntToStrRow{"Int64Max", 9223372036854775807LL, "9223372036854775807"}),
                         RowName{});

}  // namespace
}  // namespace zv::test
