/*
 * Checks conversion between numbers or bools and text in both directions, independent of any
 * locale. Printed floats must parse back to the same value, which ties the two halves together.
 * Parsers return an empty optional on bad or overflowing input, so callers can tell a failure from
 * a parsed zero or false.
 */
#include "engine/text/number_text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(NumberText, FloatsPrintInShortestRoundTripForm) {
    struct Row {
        float value;
        const char* text;
    };
    // Shortest means just enough digits to find the same float again: 0.1f needs one, a third
    // needs eight. 1e-45f is the smallest positive float, and it must not collapse to zero.
    const Row rows[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e-45f, "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ToText(row.value), row.text);
        // Widening char by char is enough, because the expected texts are plain ASCII.
        EXPECT_EQ(ToText16(row.value), std::u16string(row.text, row.text + std::char_traits<char>::length(row.text)));
        // Every printed float reads back to the very same bits.
        auto back = TryParseFloat(ToText(row.value));
        ASSERT_TRUE(back.has_value());
        // NaN compares unequal even to itself, so it needs its own check.
        if (std::isnan(row.value)) {
            EXPECT_TRUE(std::isnan(*back));
        } else {
            // -0.0f == 0.0f holds, so the equality test alone would miss a lost minus sign.
            EXPECT_EQ(std::signbit(*back), std::signbit(row.value));
            EXPECT_EQ(*back, row.value);
        }
    }
}

TEST(NumberText, DoublesAndIntsAndBools) {
    EXPECT_EQ(ToText(0.1), "0.1");
    EXPECT_EQ(ToText(0.1 + 0.2), "0.30000000000000004");
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(ToText(-2147483647 - 1), "-2147483648");
    // This is 2^53 + 1, which a detour through double would round to 9007199254740992.
    EXPECT_EQ(ToText(std::int64_t{9007199254740993}), "9007199254740993");
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText16(false), u"False");
}

TEST(NumberText, ParsesIntegersStrictly) {
    struct Row {
        std::u16string text;
        std::optional<int> expected;
    };
    // White space around the number is dropped, Unicode blanks included, but not inside it. One
    // sign is allowed. Values one past either end of the int range fail instead of wrapping.
    // Fullwidth 0xFF11 is refused although it is a digit in Unicode.
    const Row rows[] = {
        {u"42", 42},
        {u"  -17\t", -17},
        {u"+8", 8},
        {u"\u00A012\u3000", 12},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"2147483648", std::nullopt},
        {u"-2147483649", std::nullopt},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"-", std::nullopt},
        {u"+-1", std::nullopt},
        {u"--1", std::nullopt},
        {u"1.5", std::nullopt},
        {u"12a", std::nullopt},
        {u"1 2", std::nullopt},
        {u"0x10", std::nullopt},
        {u"\uFF11", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text.begin(), row.text.end()));
        EXPECT_EQ(TryParseInt(row.text), row.expected);
    }
    EXPECT_EQ(TryParseInt(" 7 "), 7);
    // The lowest value has no positive counterpart in 64 bits, so parsing the digits first and
    // negating afterwards would overflow.
    EXPECT_EQ(TryParseInt64(u"-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
}

TEST(NumberText, ParsesFloatsInvariantlyAndLenientlyWithComma) {
    struct Row {
        const char* text;
        std::optional<float> strict;
        std::optional<float> lenient;
    };
    // The lenient parser reads a lone comma as the decimal point. With a dot present or a second
    // comma the meaning is unclear, so it refuses. Too large a value fails, as 1e50 does, but too
    // small a one becomes 0, as 1e-50 does.
    const Row rows[] = {
        {"0.75", 0.75f, 0.75f},
        {" -1.5e3 ", -1500.0f, -1500.0f},
        {"+2", 2.0f, 2.0f},
        {".5", 0.5f, 0.5f},
        {"1E-2", 0.01f, 0.01f},
        {"0,75", std::nullopt, 0.75f},
        {"-0,5", std::nullopt, -0.5f},
        {"1,234.5", std::nullopt, std::nullopt},
        {"1,2,3", std::nullopt, std::nullopt},
        {"1e50", std::nullopt, std::nullopt},
        {"1e-50", 0.0f, 0.0f},
        {"inf", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"1.5f", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
        {"0x1p3", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(TryParseFloat(row.text), row.strict);
        EXPECT_EQ(TryParseFloatLenient(row.text), row.lenient);
    }
    // The full words that ToText prints are accepted, while the short form inf above is not.
    EXPECT_TRUE(std::isinf(*TryParseFloat(u"-Infinity")));
    EXPECT_TRUE(std::isnan(*TryParseFloat(u"NaN")));
    EXPECT_EQ(TryParseFloat("1e-45"), 1e-45f);
}

// Only the two words count, with blanks around them and any letter case; numbers and longer words
// give an empty optional.
TEST(NumberText, ParsesBoolsIgnoringCase) {
    EXPECT_EQ(TryParseBool(u"True"), true);
    EXPECT_EQ(TryParseBool(" false "), false);
    EXPECT_EQ(TryParseBool(u"TRUE"), true);
    EXPECT_EQ(TryParseBool(u"1"), std::nullopt);
    EXPECT_EQ(TryParseBool(u"yes"), std::nullopt);
    EXPECT_EQ(TryParseBool(u"Truex"), std::nullopt);
}

}  // namespace
}  // namespace engine
