/*
 * Classifies and case-maps single UTF-16 units by walking small constant tables. The letter, digit
 * and punctuation tests share one range search, while ToLower and ToUpper try ASCII first, then
 * the shifted blocks, the alternating blocks and the single pairs, and return the unit unchanged
 * when nothing matches. IsUpper and IsLower ask whether the mapping changes the unit, so a new
 * case pair in the tables changes their answers too. Each unit is judged alone, so the halves of a
 * surrogate pair are not letters.
 */
#include "engine/text/char_class.h"

#include <cstddef>

namespace engine {

namespace {

struct Range {
    char16_t first;
    char16_t last;
};

// Both ends of a range are included. The table must ascend, since the first range that starts
// above `c` ends the search: ':' (0x3A) in kDigits passes 0x30-0x39, then stops at 0x0660 with
// false.
template <std::size_t N>
bool InRanges(const Range (&ranges)[N], char16_t c) {
    // Tables are short and sorted; a linear walk that stops early is enough.
    for (const Range& r : ranges) {
        if (c < r.first) return false;
        if (c <= r.last) return true;
    }
    return false;
}

// Keep this ascending for InRanges. The gaps matter: 0x00D7 and 0x00F7, the multiplication and
// division signs, sit between accented letters and are left out.
constexpr Range kLetters[] = {
    {u'A', u'Z'},       {u'a', u'z'},       {0x00AA, 0x00AA},   {0x00B5, 0x00B5},   {0x00BA, 0x00BA},
    {0x00C0, 0x00D6},   {0x00D8, 0x00F6},   {0x00F8, 0x02C1},   {0x02C6, 0x02D1},   {0x0370, 0x0374},
    {0x0376, 0x037D},   {0x0386, 0x0386},   {0x0388, 0x03F5},   {0x03F7, 0x0481},   {0x048A, 0x052F},
    {0x0531, 0x0556},   {0x0561, 0x0587},   {0x05D0, 0x05EA},   {0x0620, 0x064A},   {0x0671, 0x06D3},
    {0x0904, 0x0939},   {0x0E01, 0x0E30},   {0x10A0, 0x10FF},   {0x1E00, 0x1FBC},   {0x1FC2, 0x1FCC},
    {0x1FD0, 0x1FDB},   {0x1FE0, 0x1FEC},   {0x1FF2, 0x1FFC},   {0x3041, 0x3096},   {0x309D, 0x309F},
    {0x30A1, 0x30FA},   {0x30FC, 0x30FF},   {0x3105, 0x312F},   {0x3131, 0x318E},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFF21, 0xFF3A},   {0xFF41, 0xFF5A},
    {0xFF66, 0xFFBE},
};

constexpr Range kDigits[] = {
    {u'0', u'9'}, {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0x0966, 0x096F}, {0xFF10, 0xFF19},
};

constexpr Range kPunctuation[] = {
    {0x0021, 0x0023}, {0x0025, 0x002A}, {0x002C, 0x002F}, {0x003A, 0x003B}, {0x003F, 0x0040},
    {0x005B, 0x005D}, {0x005F, 0x005F}, {0x007B, 0x007B}, {0x007D, 0x007D}, {0x00A1, 0x00A1},
    {0x00A7, 0x00A7}, {0x00AB, 0x00AB}, {0x00B6, 0x00B7}, {0x00BB, 0x00BB}, {0x00BF, 0x00BF},
    {0x037E, 0x037E}, {0x0387, 0x0387}, {0x055A, 0x055F}, {0x0589, 0x058A}, {0x05BE, 0x05BE},
    {0x05C0, 0x05C0}, {0x05C3, 0x05C3}, {0x05C6, 0x05C6}, {0x05F3, 0x05F4}, {0x060C, 0x060D},
    {0x061B, 0x061B}, {0x061E, 0x061F}, {0x066A, 0x066D}, {0x06D4, 0x06D4}, {0x0964, 0x0965},
    {0x2010, 0x2027}, {0x2030, 0x2043}, {0x2045, 0x2051}, {0x2053, 0x205E}, {0x3001, 0x3003},
    {0x3008, 0x3011}, {0x3014, 0x301F}, {0x3030, 0x3030}, {0x30A0, 0x30A0}, {0x30FB, 0x30FB},
    {0xFF01, 0xFF03}, {0xFF05, 0xFF0A}, {0xFF0C, 0xFF0F}, {0xFF1A, 0xFF1B}, {0xFF1F, 0xFF20},
    {0xFF3B, 0xFF3D}, {0xFF3F, 0xFF3F}, {0xFF5B, 0xFF5B}, {0xFF5D, 0xFF5D}, {0xFF5F, 0xFF65},
};

// Blocks where upper and lower case alternate: even code = upper, odd = lower
// (or the reverse when upperIsOdd).
struct PairBlock {
    char16_t first;
    char16_t last;
    bool upperIsOdd;
};

// Each block starts on an upper case unit and ends on a lower case one, so a step of 1 between
// partners stays inside it.
constexpr PairBlock kPairBlocks[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true},  {0x014A, 0x0177, false},
    {0x0179, 0x017E, true},  {0x0460, 0x0481, false}, {0x048A, 0x04BF, false}, {0x04C1, 0x04CE, true},
    {0x04D0, 0x052F, false},
};

// Whole-block offsets: [first, last] upper maps to lower at +delta.
struct ShiftBlock {
    char16_t first;
    char16_t last;
    char16_t delta;
};

constexpr ShiftBlock kShiftBlocks[] = {
    {u'A', u'Z', 0x20},        {0x00C0, 0x00D6, 0x20}, {0x00D8, 0x00DE, 0x20}, {0x0388, 0x038A, 0x25},
    {0x038E, 0x038F, 0x3F},    {0x0391, 0x03A1, 0x20}, {0x03A3, 0x03AB, 0x20}, {0x0400, 0x040F, 0x50},
    {0x0410, 0x042F, 0x20},
};

// Single pairs outside the blocks: {upper, lower}.
constexpr char16_t kSinglePairs[][2] = {
    {0x0178, 0x00FF}, {0x0386, 0x03AC}, {0x038C, 0x03CC}, {0x04C0, 0x04CF},
};

}  // namespace

bool IsWhiteSpace(char16_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D)) return true;
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsLetter(char16_t c) { return InRanges(kLetters, c); }
bool IsDigit(char16_t c) { return InRanges(kDigits, c); }
bool IsLetterOrDigit(char16_t c) { return IsLetter(c) || IsDigit(c); }
bool IsControl(char16_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }
bool IsPunctuation(char16_t c) { return InRanges(kPunctuation, c); }

char16_t ToLower(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    for (const ShiftBlock& b : kShiftBlocks)
        if (c >= b.first && c <= b.last) return static_cast<char16_t>(c + b.delta);
    // For 0x0139 the block has upperIsOdd set and the unit is odd, so it is upper and maps to
    // 0x013A. 0x0101 is odd in a block where upper is even, so it is already lower and returned as
    // is.
    for (const PairBlock& b : kPairBlocks)
        if (c >= b.first && c <= b.last) {
            const bool odd = (c & 1) != 0;
            return odd == b.upperIsOdd ? static_cast<char16_t>(c + 1) : c;
        }
    for (const auto& p : kSinglePairs)
        if (c == p[0]) return p[1];
    return c;
}

char16_t ToUpper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    // Both lower case sigmas share one upper form, so this one needs its own line. ToLower gives
    // 0x03C3 back, not 0x03C2.
    if (c == 0x03C2) return 0x03A3;  // final sigma
    // Compares against the lower case image of the block: 0x0451 lies in 0x0450-0x045F, so 0x50 is
    // taken off and 0x0401 returned.
    for (const ShiftBlock& b : kShiftBlocks)
        if (c >= b.first + b.delta && c <= b.last + b.delta) return static_cast<char16_t>(c - b.delta);
    for (const PairBlock& b : kPairBlocks)
        if (c >= b.first && c <= b.last) {
            const bool odd = (c & 1) != 0;
            // A lower case unit is the one after its upper; the block's first
            // unit is always upper, so c - 1 stays inside the block.
            return odd != b.upperIsOdd ? static_cast<char16_t>(c - 1) : c;
        }
    for (const auto& p : kSinglePairs)
        if (c == p[1]) return p[0];
    return c;
}

bool IsUpper(char16_t c) { return ToLower(c) != c; }
// 0x00DF, the sharp s, is lower case but has no single-unit partner in the tables, so ToUpper
// leaves it alone and it must be named here.
bool IsLower(char16_t c) { return ToUpper(c) != c || c == 0x00DF; }

}  // namespace engine
