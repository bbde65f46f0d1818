// Number conversions used where ids and table fields become numbers, and the
// way the game prints a single-precision number.
#include "common/core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace common;

// Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2. Values that
// are not ties round to the nearest whole number, so 2.6 gives 3. For -0.4, EXPECT_EQ counts a
// result of -0.0 as equal to 0. 32767.5 rounds up to 32768, which the 16-bit conversion below
// refuses.
TEST(Numbers, RoundHalfEven)
{
    const std::vector<std::pair<double, double>> cases = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0},         {1.5, 2},
        {2.4, 2}, {2.6, 3}, {-2.6, -3}, {7, 7},     {32767.5, 32768}, {-0.4, 0},
    };
    for (const auto& [in, out] : cases) {
        // Each case's input is printed with any failure, so a failing row of the table can be
        // found.
        SCOPED_TRACE(in);
        EXPECT_EQ(roundHalfEven(in), out);
    }
}

// After trimming surrounding blanks, the whole text must be one decimal number: a sign, a leading
// dot, an exponent and leading zeros are all allowed. It is refused if it is empty, has trailing
// text, inner blanks or an incomplete exponent, overflows a double (1e400), is a word for infinity
// or NaN, is hex, uses a comma, or has characters outside ASCII.
TEST(Numbers, StrictNumberTakesOnlyAWholeNumberText)
{
    const std::vector<std::pair<const char*, std::optional<double>>> cases = {
        {"-3", -3.0},
        {" 7 ", 7.0},
        {"\t12\t", 12.0},
        {"2.5", 2.5},
        {"1e2", 100.0},
        {"-1.5E-1", -0.15},
        {".5", 0.5},
        {"+4", 4.0},
        {"0", 0.0},
        {"007", 7.0},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"--1", std::nullopt},
        {"1e400", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {"\xef\xbc\x91", std::nullopt}, // a full-width digit
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto value = strictNumber(QString::fromUtf8(text));
        // An ASSERT ends this case when presence differs, so *value below is only read when both
        // sides hold a number.
        ASSERT_EQ(value.has_value(), expected.has_value());
        if (expected) {
            // DOUBLE_EQ allows a few units in the last place, which is needed because -0.15 has no
            // exact binary form.
            EXPECT_DOUBLE_EQ(*value, *expected);
        }
    }
}

// Reads the longest number at the front and drops the rest, giving 0 when there is none. "1e"
// gives 1 because the dangling exponent is dropped, "3 4" stops at the space, and a leading blank
// is skipped.
TEST(Numbers, LenientNumberTakesTheLeadingNumber)
{
    const std::vector<std::pair<const char*, double>> cases = {
        {"12abc", 12}, {"abc", 0}, {"", 0},  {" -4", -4}, {"-3", -3}, {"2.5x", 2.5},
        {"1e2z", 100}, {"1e", 1},  {"-", 0}, {".", 0},    {"3 4", 3},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(lenientNumber(QString::fromUtf8(text)), expected);
    }
}

TEST(Numbers, WholeNumber16RoundsAndStaysInRange)
{
    const std::vector<std::pair<const char*, std::optional<std::int16_t>>> cases = {
        {"0", 0},
        {"-3", -3},
        {" 12 ", 12},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"32767", 32767},
        {"32767.4", 32767},
        {"32767.5", std::nullopt},
        {"32768", std::nullopt},
        {"-32768", -32768},
        {"-32768.5", -32768},
        {"-32769", std::nullopt},
        {"1e9", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"7x", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(wholeNumber16(QString::fromLatin1(text)), expected);
    }
}

// Any number counts, with zero as false and anything else as true. The words true and false match
// in any case, bare or between # marks. Other words, empty text, a lone # and trailing text give
// no value.
TEST(Numbers, BooleanField)
{
    const std::vector<std::pair<const char*, std::optional<bool>>> cases = {
        {"0", false},          {"1", true},         {"-1", true},         {" 0 ", false},     {"2", true},
        {"true", true},        {"FALSE", false},    {"#TRUE#", true},     {"#False#", false}, {"", std::nullopt},
        {"yes", std::nullopt}, {"#", std::nullopt}, {"1x", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(booleanField(QString::fromLatin1(text)), expected);
    }
}

// Prints at seven significant digits with no trailing zeros or point. 1.0f+0.2f+0.2f is not
// exactly 1.4 but prints as "1.4", 1/3 gives "0.3333333", 1234567 fits exactly in seven digits,
// and -0.0f prints as "0".
TEST(Numbers, FormatSingleAsTheGamePrintsIt)
{
    const std::vector<std::pair<float, const char*>> cases = {
        {1.2f, "1.2"},
        {1.4f, "1.4"},
        {3.0f, "3"},
        {25.0f, "25"},
        {1.0f + 0.2f + 0.2f, "1.4"},        // float sums print at 7 significant digits
        {float(1.0 + 96.0 / 480.0), "1.2"}, // a figure one tick right of (1, 1)
        {float(1.0 + 4 * 96.0 / 480.0), "1.8"},
        {1.0f / 3.0f, "0.3333333"},
        {1234567.0f, "1234567"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {19.75f, "19.75"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(formatSingle(value), QString::fromLatin1(text));
    }
}
