/*
 * Checks how format texts with numbered placeholders are filled: number specifiers, rounding,
 * alignment, escaped braces and the handling of bad input. Format returns a result holding the
 * text or an error with its offset, and FormatOrRaw falls back to the format text itself. Table
 * tests compare in UTF-8 so that a failure prints readably.
 */
#include "engine/text/format.h"

#include "engine/text/utf16.h"

#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Format, FillsPlaceholdersWithStandardSpecifiers) {
    struct Row {
        const char16_t* format;
        Value arg;
        const char16_t* expected;
    };
    // An empty Value prints as nothing, and text or bool values ignore a numeric specifier. P
    // multiplies by 100 first, so 0.12345 becomes 12.345 and prints as 12.3 %. G3 turns 1234.5
    // into 1.23E+03 because its exponent, 3, is not below the precision, while 12.5 with G4 stays
    // plain. E writes at least three exponent digits, G two. A negative number that rounds to zero
    // loses its sign, as -0.4 with F0 shows. In custom patterns 0 forces a digit and # leaves it
    // optional.
    const Row rows[] = {
        {u"{0}", Value(42), u"42"},
        {u"{0}", Value(0.1f), u"0.1"},
        {u"{0}", Value(true), u"True"},
        {u"{0}", Value(u"text"), u"text"},
        {u"{0}", Value(), u""},
        {u"{0:D3}", Value(7), u"007"},
        {u"{0:D3}", Value(-7), u"-007"},
        {u"{0:D}", Value(1234), u"1234"},
        {u"{0:D2}", Value(12345), u"12345"},
        {u"{0:N0}", Value(1234567), u"1,234,567"},
        {u"{0:N2}", Value(-1234.5f), u"-1,234.50"},
        {u"{0:N}", Value(999.999), u"1,000.00"},
        {u"{0:N0}", Value(100), u"100"},
        {u"{0:F2}", Value(7), u"7.00"},
        {u"{0:F}", Value(1.0f), u"1.00"},
        {u"{0:F0}", Value(-0.4f), u"0"},
        {u"{0:F1}", Value(-0.05f), u"-0.1"},
        {u"{0:F3}", Value(123456789.0), u"123456789.000"},
        {u"{0:P0}", Value(0.5f), u"50 %"},
        {u"{0:P1}", Value(0.12345), u"12.3 %"},
        {u"{0:X}", Value(255), u"FF"},
        {u"{0:x4}", Value(255), u"00ff"},
        {u"{0:X}", Value(-1), u"FFFFFFFF"},
        {u"{0:E2}", Value(12345.678), u"1.23E+004"},
        {u"{0:e}", Value(0.0), u"0.000000e+000"},
        {u"{0:G}", Value(0.1f), u"0.1"},
        {u"{0:G3}", Value(1234.5), u"1.23E+03"},
        {u"{0:G3}", Value(0.000012345), u"1.23E-05"},
        {u"{0:G4}", Value(12.5f), u"12.5"},
        {u"{0:R}", Value(1.0f / 3.0f), u"0.33333334"},
        {u"{0:F2}", Value(std::numeric_limits<float>::infinity()), u"Infinity"},
        {u"{0:F2}", Value(true), u"True"},
        {u"{0:00}", Value(5), u"05"},
        {u"{0:00}:{0:00}", Value(7), u"07:07"},
        {u"{0:0.0}", Value(2.25f), u"2.3"},
        {u"{0:0.##}", Value(2.5f), u"2.5"},
        {u"{0:#,##0}", Value(1234567), u"1,234,567"},
        {u"{0:0%}", Value(0.256f), u"26%"},
        {u"{0:F1}", Value(Vector3{1, 2.25f, -3}), u"(1.0, 2.3, -3.0)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ToUtf8(row.format) + " of " + row.arg.DebugText());
        FormatResult r = Format(row.format, row.arg);
        // ASSERT leaves the test at the first failing row, since the text of a failed result would
        // say nothing useful.
        ASSERT_TRUE(r.ok()) << FormatErrorName(r.error);
        EXPECT_EQ(ToUtf8(r.text), ToUtf8(row.expected));
    }
}

// F formatting rounds half away from zero on the digits the class library kept
// (7 significant for float, 15 for double), not on the binary value.
TEST(Format, FixedRoundsHalfAwayFromZero) {
    struct Row {
        const char16_t* format;
        Value arg;
        const char16_t* expected;
    };
    // 1.005f is stored as slightly less than 1.005, yet seven digits give 1.005000, which rounds
    // to 1.01. Likewise 0.49999997f becomes 0.5000000 at seven digits and then 1 with F0. A carry
    // may lengthen the number, as 9.95 to 10.0, and grouping is applied after rounding.
    const Row rows[] = {
        {u"{0:F2}", Value(2.345), u"2.35"},   {u"{0:F2}", Value(2.355), u"2.36"},
        {u"{0:F2}", Value(2.345f), u"2.35"},  {u"{0:F2}", Value(2.355f), u"2.36"},
        {u"{0:F2}", Value(-2.345), u"-2.35"}, {u"{0:F0}", Value(2.5), u"3"},
        {u"{0:F0}", Value(3.5), u"4"},        {u"{0:F0}", Value(-0.5), u"-1"},
        {u"{0:F2}", Value(0.125), u"0.13"},   {u"{0:F2}", Value(1.005f), u"1.01"},
        {u"{0:F1}", Value(9.95), u"10.0"},    {u"{0:F0}", Value(0.49999997f), u"1"},
        {u"{0:N1}", Value(999.95), u"1,000.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ToUtf8(row.format) + " of " + row.arg.DebugText());
        EXPECT_EQ(ToUtf8(Format(row.format, row.arg).text), ToUtf8(row.expected));
    }
}

TEST(Format, AlignsAndEscapesAndTakesManyArguments) {
    // A positive width aligns right, a negative one left.
    EXPECT_EQ(Format(u"[{0,5}]", 42).text, u"[   42]");
    EXPECT_EQ(Format(u"[{0,-5}]", 42).text, u"[42   ]");
    // The specifier is applied before the padding: 2.25 becomes 2.3, and three blanks fill the
    // width of 6.
    EXPECT_EQ(Format(u"[{0,6:F1}]", 2.25f).text, u"[   2.3]");
    // The width is a minimum, so longer text is not cut.
    EXPECT_EQ(Format(u"[{0,2}]", u"long").text, u"[long]");
    // Blanks are allowed after the index and around the width, but not before the index, where
    // they give BadIndex.
    EXPECT_EQ(Format(u"[{0 , -3 }]", 1).text, u"[1  ]");
    // The outer pairs become literal braces and the inner {0} is filled.
    EXPECT_EQ(Format(u"{{{0}}}", 5).text, u"{5}");
    EXPECT_EQ(Format(u"{{}}").text, u"{}");
    EXPECT_EQ(Format(u"{1} {0} {1}", u"a", 2).text, u"2 a 2");
    EXPECT_EQ(Format(u"{0}: {1} {2:F1} {3}", u"kind", u"text", 1.5f, false).text, u"kind: text 1.5 False");
    EXPECT_EQ(Format(u"no placeholders").text, u"no placeholders");
}

TEST(Format, BadFormatTextsReturnAnErrorInsteadOfThrowing) {
    struct Row {
        const char16_t* format;
        FormatError error;
        std::size_t offset;
    };
    // The offset counts code units from zero. An unbalanced brace is reported at the brace itself,
    // other errors where reading failed: {0x} gives 2, just past the valid 0. An index too large
    // to hold is a BadIndex, while a readable one without an argument is IndexOutOfRange. A brace
    // inside a specifier does not nest.
    const Row rows[] = {
        {u"abc {0", FormatError::UnbalancedBrace, 4},
        {u"abc }", FormatError::UnbalancedBrace, 4},
        {u"{0:F2", FormatError::UnbalancedBrace, 0},
        {u"{0:{1}}", FormatError::UnbalancedBrace, 0},
        {u"{}", FormatError::BadIndex, 1},
        {u"{x}", FormatError::BadIndex, 1},
        {u"{ 0}", FormatError::BadIndex, 1},
        {u"{0x}", FormatError::BadIndex, 2},
        {u"{-1}", FormatError::BadIndex, 1},
        {u"{99999999999}", FormatError::BadIndex, 1},
        {u"a {1}", FormatError::IndexOutOfRange, 3},
        {u"{0,}", FormatError::BadAlignment, 3},
        {u"{0,x}", FormatError::BadAlignment, 3},
        {u"{0,99999999}", FormatError::BadAlignment, 3},
        {u"{0:D2}", FormatError::None, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ToUtf8(row.format));
        // Each row gets the single argument 3, which makes {1} out of range and {0:D2} valid.
        FormatResult r = Format(row.format, 3);
        EXPECT_EQ(r.error, row.error) << FormatErrorName(r.error);
        if (!r.ok()) {
            EXPECT_EQ(r.offset, row.offset);
            // A failed format leaves no partial text behind.
            EXPECT_TRUE(r.text.empty());
        }
    }
    // D and X need an integer; a float with them is a bad specifier.
    EXPECT_EQ(Format(u"{0:D2}", 1.5f).error, FormatError::BadSpecifier);
    EXPECT_EQ(Format(u"{0:X}", 1.5).error, FormatError::BadSpecifier);
    // F is a known specifier, but a precision of 100 is refused.
    EXPECT_EQ(Format(u"{0:F100}", 1.5).error, FormatError::BadSpecifier);
    EXPECT_EQ(Format(u"{0:Q}", 1).error, FormatError::BadSpecifier);
}

TEST(Format, OrRawFallsBackToTheFormatText) {
    EXPECT_EQ(FormatOrRaw(u"{0} of {1}", 1, 2), u"1 of 2");
    // {1} has no argument, so the whole format text comes back and even {0} stays unfilled.
    EXPECT_EQ(FormatOrRaw(u"{0} of {1}", 1), u"{0} of {1}");
}

}  // namespace
}  // namespace engine
