/*
 * Checks the UTF-16 string helpers: comparison, search, splitting, trimming, replacing, padding
 * and cutting. Comparison is by code unit unless a caller asks to ignore case. Positions count
 * from the start of the text and a failed search gives kNotFound. Positions outside the text are
 * clamped or reported as not found, with no exception.
 */
#include "engine/text/text_util.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Pieces = std::vector<std::u16string>;

TEST(TextUtil, OrdinalAndIgnoreCaseComparison) {
    EXPECT_LT(Compare(u"Apple", u"apple"), 0);  // 'A' < 'a' ordinally
    EXPECT_EQ(Compare(u"Apple", u"aPPLE", StringComparison::OrdinalIgnoreCase), 0);
    // When one text is a prefix of the other, the shorter sorts first; otherwise the first
    // differing unit decides, as in the next check.
    EXPECT_LT(Compare(u"ab", u"abc"), 0);
    EXPECT_GT(Compare(u"b", u"abc"), 0);
    EXPECT_TRUE(Equals(u"\u00C9t\u00E9", u"\u00E9T\u00C9", StringComparison::OrdinalIgnoreCase));
    EXPECT_FALSE(Equals(u"\u00C9t\u00E9", u"\u00E9T\u00C9"));
    EXPECT_TRUE(StartsWith(u"MainMenu", u"main", StringComparison::OrdinalIgnoreCase));
    EXPECT_FALSE(StartsWith(u"MainMenu", u"main"));
    EXPECT_TRUE(EndsWith(u"level.json", u".JSON", StringComparison::OrdinalIgnoreCase));
    // The suffix is longer than the text, so the lengths must be compared before subtracting them.
    EXPECT_FALSE(EndsWith(u"on", u"json"));
}

TEST(TextUtil, IndexOfAndLastIndexOf) {
    EXPECT_EQ(IndexOf(u"abcabc", u"bc"), 1u);
    // The search starts at 2 and skips the match at 1, but the result still counts from the start
    // of the text.
    EXPECT_EQ(IndexOf(u"abcabc", u"bc", 2), 4u);
    EXPECT_EQ(IndexOf(u"abcabc", u"BC", 2, StringComparison::OrdinalIgnoreCase), 4u);
    // Empty text is found at any start up to and including the length; 4 lies beyond it.
    EXPECT_EQ(IndexOf(u"abc", u"", 3), 3u);
    EXPECT_EQ(IndexOf(u"abc", u"", 4), kNotFound);
    EXPECT_EQ(IndexOf(u"abc", u"abcd", 0, StringComparison::OrdinalIgnoreCase), kNotFound);
    EXPECT_EQ(IndexOf(u"a,b;c", u';'), 3u);
    // The earliest hit of any listed character wins, whatever their order in the list: the comma
    // at 1 comes before the semicolon at 3.
    EXPECT_EQ(IndexOfAny(u"a,b;c", u";,"), 1u);
    EXPECT_EQ(LastIndexOf(u"abcabc", u"bc"), 4u);
    EXPECT_EQ(LastIndexOf(u"abcABC", u"bc", StringComparison::OrdinalIgnoreCase), 4u);
    EXPECT_EQ(LastIndexOf(u"ab", u"abc"), kNotFound);
    EXPECT_EQ(LastIndexOf(u"a.b.c", u'.'), 3u);
    EXPECT_TRUE(Contains(u"Shelter", u"LTE", StringComparison::OrdinalIgnoreCase));
}

TEST(TextUtil, SplitsWithOptionsAndCount) {
    struct Row {
        const char* name;
        std::u16string text;
        std::u16string separators;
        SplitOptions options;
        std::size_t count;
        Pieces expected;
    };
    // The largest size_t value, which serves as no limit.
    const std::size_t all = static_cast<std::size_t>(-1);
    // The count limits the pieces, and the last one keeps the unsplit rest. Dropped empties do not
    // use it up: ",,a,,b,c" with 2 gives "a", then skips the empty piece and leaves "b,c". Empty
    // text yields one empty piece unless empties are dropped. An empty separator list means white
    // space.
    const Row rows[] = {
        {"plain", u"a,b,c", u",", SplitOptions::None, all, {u"a", u"b", u"c"}},
        {"keeps empties", u",a,,b,", u",", SplitOptions::None, all, {u"", u"a", u"", u"b", u""}},
        {"drops empties", u",a,,b,", u",", SplitOptions::RemoveEmptyEntries, all, {u"a", u"b"}},
        {"several separators", u"a;b,c", u",;", SplitOptions::None, all, {u"a", u"b", u"c"}},
        {"count keeps the rest", u"a,b,c,d", u",", SplitOptions::None, 2, {u"a", u"b,c,d"}},
        {"count one", u"a,b", u",", SplitOptions::None, 1, {u"a,b"}},
        {"count zero", u"a,b", u",", SplitOptions::None, 0, {}},
        {"count with empties dropped", u",,a,,b,c", u",", SplitOptions::RemoveEmptyEntries, 2, {u"a", u"b,c"}},
        {"empty text", u"", u",", SplitOptions::None, all, {u""}},
        {"empty text dropped", u"", u",", SplitOptions::RemoveEmptyEntries, all, {}},
        {"white space by default", u"a b\tc", u"", SplitOptions::None, all, {u"a", u"b", u"c"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Split(row.text, row.separators, row.options, row.count), row.expected);
    }
    EXPECT_EQ(Split(u"k=v=w", u'='), (Pieces{u"k", u"v", u"w"}));
    // With "\r\n" as a separator of its own, the carriage return goes with the break instead of
    // staying at the end of "a".
    const std::u16string_view seps[] = {u"\r\n", u"\n"};
    EXPECT_EQ(SplitByText(u"a\r\nb\nc", seps), (Pieces{u"a", u"b", u"c"}));
    EXPECT_EQ(SplitByText(u"a\n\nb", seps, SplitOptions::RemoveEmptyEntries), (Pieces{u"a", u"b"}));
    EXPECT_EQ(SplitByText(u"a\nb\nc", seps, SplitOptions::None, 2), (Pieces{u"a", u"b\nc"}));
}

TEST(TextUtil, TrimReplaceJoinPad) {
    EXPECT_EQ(Trim(u" \t\u3000 x y \u00A0\n"), u"x y");
    EXPECT_EQ(TrimStart(u"  x "), u"x ");
    EXPECT_EQ(TrimEnd(u"  x "), u"  x");
    // The second argument is a set of characters to strip from both ends; the inner dash stays.
    EXPECT_EQ(Trim(u"--x-y--", u"-"), u"x-y");
    EXPECT_EQ(Trim(u"   "), u"");
    // Matches are taken from the left without overlap: the first two letters become b and the last
    // a remains.
    EXPECT_EQ(Replace(u"aaa", u"aa", u"b"), u"ba");
    EXPECT_EQ(Replace(u"a.b.c", u".", u""), u"abc");
    // An empty search text would match everywhere, so it replaces nothing.
    EXPECT_EQ(Replace(u"abc", u"", u"x"), u"abc");
    EXPECT_EQ(Replace(u"a-b-c", u'-', u'+'), u"a+b+c");
    const std::u16string parts[] = {u"a", u"", u"c"};
    // An empty part still gets its separators, hence the two commas in a row.
    EXPECT_EQ(Join(u", ", parts), u"a, , c");
    EXPECT_EQ(Join(u", ", std::span<const std::u16string>()), u"");
    EXPECT_EQ(PadLeft(u"7", 3, u'0'), u"007");
    EXPECT_EQ(PadLeft(u"1234", 3), u"1234");
    EXPECT_EQ(PadRight(u"ab", 4), u"ab  ");
    // Sharp s stays as it is, while 0x00FF maps to 0x0178, outside its own block.
    EXPECT_EQ(ToUpperInvariant(u"stra\u00DFe \u00FF"), u"STRA\u00DFE \u0178");
    EXPECT_EQ(ToLowerInvariant(u"\u0416\u0401K"), u"\u0436\u0451k");
    EXPECT_TRUE(IsNullOrWhiteSpace(u""));
    EXPECT_TRUE(IsNullOrWhiteSpace(u" \u2028"));
    EXPECT_FALSE(IsNullOrWhiteSpace(u" . "));
}

TEST(TextUtil, SubstringHelpersClampInsteadOfThrowing) {
    EXPECT_EQ(Substring(u"abcdef", 2, 3), u"cde");
    EXPECT_EQ(Substring(u"abcdef", 4), u"ef");
    // Just one unit is left after position 2, so the count of 99 shrinks to 1.
    EXPECT_EQ(Substring(u"abc", 2, 99), u"c");
    EXPECT_EQ(Substring(u"abc", 3), u"");
    EXPECT_EQ(Substring(u"abc", 10, 1), u"");
    EXPECT_EQ(Remove(u"abcdef", 1, 2), u"adef");
    // Without a count, everything from the position on is removed.
    EXPECT_EQ(Remove(u"abcdef", 4), u"abcd");
    EXPECT_EQ(Remove(u"abc", 7, 1), u"abc");
    EXPECT_EQ(Insert(u"ace", 1, u"b"), u"abce");
    // A position past the end appends.
    EXPECT_EQ(Insert(u"ab", 9, u"c"), u"abc");
}

}  // namespace
}  // namespace engine
