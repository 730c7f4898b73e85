/*
 * Checks character classification and case mapping on single UTF-16 code units, using tables of
 * chosen values. The rows favour the edges of ranges and characters from several scripts, where a
 * rule written for ASCII would fail. Each loop puts the code unit's number in the trace, so a
 * failure points to its row.
 */
#include "engine/text/char_class.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CharClass, WhiteSpaceIsExactlyTheClassLibrarySet) {
    const char16_t spaces[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000,
                               0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (char16_t c : spaces) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_TRUE(IsWhiteSpace(c));
    }
    // Zero-width space, BOM and the byte-order neighbours are not white space.
    const char16_t others[] = {0x08, 0x0E, 0x1F, u'a', 0x200B, 0xFEFF, 0x180E, 0x2060};
    // 0x08 and 0x0E sit on either side of the run 0x09 to 0x0D, and 0x200B comes right after
    // 0x200A, so a range that is one too wide fails here.
    for (char16_t c : others) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FALSE(IsWhiteSpace(c));
    }
}

TEST(CharClass, ClassifiesAcrossScripts) {
    struct Row {
        char16_t c;
        bool letter, digit, punctuation, control;
    };
    // A row sets at most one flag. Symbols such as $, + and the multiplication sign set none,
    // since they are not punctuation. Digits count in other scripts too, as with Arabic-Indic
    // 0x0663, and control covers 0x7F and 0x9F as well as the low codes.
    const Row rows[] = {
        {u'a', true, false, false, false},     {u'Z', true, false, false, false},
        {u'7', false, true, false, false},     {0xFF13, false, true, false, false},  // fullwidth 3
        {0x0663, false, true, false, false},   {u'.', false, false, true, false},
        {u'!', false, false, true, false},     {u'$', false, false, false, false},
        {u'+', false, false, false, false},    {0x00BF, false, false, true, false},  // inverted question
        {0x2026, false, false, true, false},   {0x3002, false, false, true, false},  // ideographic full stop
        {0x00E9, true, false, false, false},   {0x0416, true, false, false, false},  // Cyrillic Zhe
        {0x03A9, true, false, false, false},   {0x4E2D, true, false, false, false},  // CJK
        {0x3042, true, false, false, false},   {0xAC00, true, false, false, false},  // hiragana, Hangul
        {0x00D7, false, false, false, false},  {0x0000, false, false, false, true},
        {0x007F, false, false, false, true},   {0x009F, false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.c));
        EXPECT_EQ(IsLetter(row.c), row.letter);
        EXPECT_EQ(IsDigit(row.c), row.digit);
        EXPECT_EQ(IsLetterOrDigit(row.c), row.letter || row.digit);
        EXPECT_EQ(IsPunctuation(row.c), row.punctuation);
        EXPECT_EQ(IsControl(row.c), row.control);
    }
}

TEST(CharClass, CaseMappingIsInvariantAndOneToOne) {
    struct Row {
        char16_t upper, lower;
    };
    // No single offset fits: 0x00C0 is 0x20 below its partner, 0x0401 is 0x50 below, and 0x0178
    // lies above 0x00FF. Parity does not help either, as the capital is even at 0x0100 but odd at
    // 0x0139.
    const Row pairs[] = {
        {u'A', u'a'},     {u'Z', u'z'},     {0x00C0, 0x00E0}, {0x00DE, 0x00FE}, {0x0178, 0x00FF},
        {0x0100, 0x0101}, {0x012E, 0x012F}, {0x0139, 0x013A}, {0x0147, 0x0148}, {0x017D, 0x017E},
        {0x0391, 0x03B1}, {0x03A9, 0x03C9}, {0x0386, 0x03AC}, {0x038F, 0x03CE}, {0x0410, 0x0430},
        {0x042F, 0x044F}, {0x0401, 0x0451}, {0x0460, 0x0461},
    };
    for (const Row& p : pairs) {
        SCOPED_TRACE(static_cast<int>(p.upper));
        EXPECT_EQ(ToLower(p.upper), p.lower);
        EXPECT_EQ(ToUpper(p.lower), p.upper);
        EXPECT_TRUE(IsUpper(p.upper));
        EXPECT_TRUE(IsLower(p.lower));
        // Mapping a character that already has the wanted case must leave it alone.
        EXPECT_EQ(ToUpper(p.upper), p.upper);
        EXPECT_EQ(ToLower(p.lower), p.lower);
    }
    // Final sigma upper-cases to sigma; the multiplication sign, division sign
    // and sharp s have no partner.
    EXPECT_EQ(ToUpper(0x03C2), 0x03A3);
    // 0x00D7 lies inside the capital range 0x00C0 to 0x00DE. Adding 0x20 to the whole range would
    // turn the multiplication sign into the division sign, 0x00F7.
    EXPECT_EQ(ToLower(0x00D7), 0x00D7);
    EXPECT_EQ(ToUpper(0x00F7), 0x00F7);
    // The usual capital form, SS, needs two units, which a one-to-one mapping cannot return. The
    // letter still counts as lower case.
    EXPECT_EQ(ToUpper(0x00DF), 0x00DF);
    EXPECT_TRUE(IsLower(0x00DF));
    EXPECT_FALSE(IsUpper(u'1'));
    EXPECT_FALSE(IsLower(u'1'));
}

}  // namespace
}  // namespace engine
