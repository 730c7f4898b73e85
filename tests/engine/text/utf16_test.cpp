/*
 * Checks conversion between UTF-16 and UTF-8 with tables of literal pairs, plus the encoder for a
 * single code point. Well-formed text has to survive both directions and count as valid. Malformed
 * text still converts, with U+FFFD standing in for whatever cannot be decoded.
 */
#include "engine/text/utf16.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf16, RoundTripsAcrossAllEncodedLengths) {
    struct Row {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    };
    // The row with a nul gives its length of 3 explicitly, since a string built from the bare
    // literal would end at the nul and test only "a".
    const Row rows[] = {
        {"empty", u"", ""},
        {"ascii", u"Shelter 42", "Shelter 42"},
        {"two bytes", u"\u00e9\u00df", "\xC3\xA9\xC3\x9F"},
        {"three bytes", u"\u20ac\uffff", "\xE2\x82\xAC\xEF\xBF\xBF"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"highest code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"nul inside", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"ascii run then more", u"Shelter day \u00e9t\u00e9 \U0001F600!", "Shelter day \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ToUtf8(row.utf16), row.utf8);
        EXPECT_EQ(ToUtf16(row.utf8), row.utf16);
        EXPECT_TRUE(IsValidUtf8(row.utf8));
    }
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters) {
    struct Row {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    };
    // One direction is enough here: the replacement bytes EF BF BD cannot be turned back into the
    // surrogate they replaced.
    const Row rows[] = {
        {"lone high at end", u"a\xD83D", "a\xEF\xBF\xBD"},
        {"lone low", u"\xDE00z", "\xEF\xBF\xBDz"},
        {"reversed pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high then letter", u"\xD83Dx", "\xEF\xBF\xBDx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ToUtf8(row.utf16), row.utf8);
    }
}

TEST(Utf16, InvalidUtf8BecomesReplacementCharacters) {
    struct Row {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // A sequence that is merely cut short counts once, so E2 82 gives one U+FFFD. After E0 the
    // byte 80 is not allowed, so nothing joins up and E0 80 AF gives three.
    const Row rows[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated at end", "a\xE2\x82", u"a\uFFFD"},
        {"truncated before ascii", "\xE2\x82z", u"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF", u"\uFFFD"},
        {"ascii run then truncated", "shelter\xF0\x9F", u"shelter\uFFFD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ToUtf16(row.utf8), row.utf16);
        EXPECT_FALSE(IsValidUtf8(row.utf8));
    }
}

TEST(Utf16, CodePointToUtf16RejectsSurrogatesAndOutOfRange) {
    EXPECT_EQ(CodePointToUtf16(U'A'), u"A");
    // 0x1F600 less 0x10000 is 0xF600, whose upper and lower ten bits give the pair D83D DE00.
    EXPECT_EQ(CodePointToUtf16(0x1F600), u"\U0001F600");
    EXPECT_EQ(CodePointToUtf16(0xD800), u"\uFFFD");
    EXPECT_EQ(CodePointToUtf16(0x110000), u"\uFFFD");
}

}  // namespace
}  // namespace engine
