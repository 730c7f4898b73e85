/*
 * Compares, searches, splits, trims and rebuilds UTF-16 text one code unit at a time, without
 * regard to locale or surrogate pairs. Equality, prefix and suffix tests and the case-insensitive
 * searches all rest on RegionEquals, which folds units through ToUpper; ordinal searches go
 * straight to the string_view functions. The trim functions and Substring return views into the
 * caller's text, so that text must outlive the result. Functions that build new text or pieces
 * return strings that own their copy. Positions and lengths count code units.
 */
#include "engine/text/text_util.h"

#include <algorithm>

#include "engine/text/char_class.h"

namespace engine {

namespace {

bool UnitEquals(char16_t a, char16_t b, StringComparison cmp) {
    return a == b || (cmp == StringComparison::OrdinalIgnoreCase && ToUpper(a) == ToUpper(b));
}

// Unequal lengths fail first, which also keeps b[i] in range. As folding works unit by unit, a
// one-unit "ß" can never equal the two-unit "SS".
bool RegionEquals(std::u16string_view a, std::u16string_view b, StringComparison cmp) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!UnitEquals(a[i], b[i], cmp)) return false;
    return true;
}

// An empty trimChars means white space, not "trim nothing".
bool IsTrimmed(char16_t c, std::u16string_view trimChars) {
    return trimChars.empty() ? IsWhiteSpace(c) : trimChars.find(c) != std::u16string_view::npos;
}

// Copies the piece, so results do not depend on the source text. Only zero-length pieces are
// dropped; a piece of spaces stays.
void AddPiece(std::vector<std::u16string>& out, std::u16string_view piece, SplitOptions options) {
    if (options == SplitOptions::RemoveEmptyEntries && piece.empty()) return;
    out.emplace_back(piece);
}

}  // namespace

// Orders by unit value, not by any language's alphabet. When one text is a prefix of the other,
// the shorter comes first: "ab" sorts before "abc".
int Compare(std::u16string_view a, std::u16string_view b, StringComparison cmp) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char16_t x = a[i], y = b[i];
        if (cmp == StringComparison::OrdinalIgnoreCase) {
            // Folding to upper case also affects the order against symbols: '_' (0x5F) sorts
            // before 'a' (0x61) in ordinal mode, but after it here, where 'a' counts as 'A'
            // (0x41).
            x = ToUpper(x);
            y = ToUpper(y);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool Equals(std::u16string_view a, std::u16string_view b, StringComparison cmp) { return RegionEquals(a, b, cmp); }

bool StartsWith(std::u16string_view text, std::u16string_view prefix, StringComparison cmp) {
    return text.size() >= prefix.size() && RegionEquals(text.substr(0, prefix.size()), prefix, cmp);
}

bool EndsWith(std::u16string_view text, std::u16string_view suffix, StringComparison cmp) {
    // The size test must come first; without it the subtraction would wrap for a long suffix and
    // substr would throw.
    return text.size() >= suffix.size() && RegionEquals(text.substr(text.size() - suffix.size()), suffix, cmp);
}

std::size_t IndexOf(std::u16string_view text, std::u16string_view needle, std::size_t start, StringComparison cmp) {
    if (start > text.size()) return kNotFound;
    // The result of find is passed on unchanged, so kNotFound has to equal npos for callers such
    // as Contains.
    if (cmp == StringComparison::Ordinal) return text.find(needle, start);
    if (needle.size() > text.size()) return kNotFound;
    // An empty needle matches at once and returns start, even when start equals the text's length,
    // just as find does.
    for (std::size_t i = start; i + needle.size() <= text.size(); ++i)
        if (RegionEquals(text.substr(i, needle.size()), needle, cmp)) return i;
    return kNotFound;
}

std::size_t IndexOf(std::u16string_view text, char16_t c, std::size_t start) { return text.find(c, start); }

std::size_t IndexOfAny(std::u16string_view text, std::u16string_view anyOf, std::size_t start) {
    if (anyOf.empty()) return kNotFound;
    return text.find_first_of(anyOf, start);
}

std::size_t LastIndexOf(std::u16string_view text, std::u16string_view needle, StringComparison cmp) {
    // Guards the unsigned subtraction in the loop below.
    if (needle.size() > text.size()) return kNotFound;
    if (cmp == StringComparison::Ordinal) return text.rfind(needle);
    // The decrement happens inside the test so that index 0 is still tried without wrapping. With
    // 5 units of text and a needle of 2, i starts at 4 and the first comparison is at 3. An empty
    // needle gives text.size(), as rfind does.
    for (std::size_t i = text.size() - needle.size() + 1; i-- > 0;)
        if (RegionEquals(text.substr(i, needle.size()), needle, cmp)) return i;
    return kNotFound;
}

std::size_t LastIndexOf(std::u16string_view text, char16_t c) { return text.rfind(c); }

bool Contains(std::u16string_view text, std::u16string_view needle, StringComparison cmp) {
    return IndexOf(text, needle, 0, cmp) != kNotFound;
}

// Splits at each single unit found in separators, or at white space when that set is empty. At
// most count pieces result. With empty pieces kept, "a," gives "a" and "", and empty text gives
// one empty piece.
std::vector<std::u16string> Split(std::u16string_view text, std::u16string_view separators, SplitOptions options,
                                  std::size_t count) {
    std::vector<std::u16string> out;
    if (count == 0) return out;
    const auto isSeparator = [&](char16_t c) {
        return separators.empty() ? IsWhiteSpace(c) : separators.find(c) != std::u16string_view::npos;
    };
    std::size_t pieceStart = 0;
    // Stops one short of count to leave room for the rest: "a,b,c" with count 2 gives "a" and
    // "b,c". Dropped empty pieces do not use up the count.
    for (std::size_t i = 0; i < text.size() && out.size() + 1 < count; ++i) {
        if (!isSeparator(text[i])) continue;
        AddPiece(out, text.substr(pieceStart, i - pieceStart), options);
        pieceStart = i + 1;
    }
    std::u16string_view rest = text.substr(pieceStart);
    if (options == SplitOptions::RemoveEmptyEntries && out.size() + 1 == count) {
        // The last piece keeps the rest unsplit but, as pieces before it were
        // dropped when empty, leading separators of the rest are dropped too.
        std::size_t k = 0;
        while (k < rest.size() && isSeparator(rest[k])) ++k;
        // For "a,,b,c" with count 2 the rest is ",b,c" and becomes "b,c". If only separators were
        // left, the rest is now empty and AddPiece drops it.
        rest = rest.substr(k);
    }
    AddPiece(out, rest, options);
    return out;
}

std::vector<std::u16string> Split(std::u16string_view text, char16_t separator, SplitOptions options,
                                  std::size_t count) {
    // The view points at the local parameter, which is fine because the pieces are copied before
    // the call returns.
    return Split(text, std::u16string_view(&separator, 1), options, count);
}

// Splits at whole separator strings. Unlike Split, an empty separator list does not mean white
// space; the text then comes back as one piece.
std::vector<std::u16string> SplitByText(std::u16string_view text, std::span<const std::u16string_view> separators,
                                        SplitOptions options, std::size_t count) {
    std::vector<std::u16string> out;
    if (count == 0) return out;
    std::size_t pieceStart = 0;
    std::size_t i = 0;
    while (i < text.size() && out.size() + 1 < count) {
        std::size_t matched = 0;
        for (std::u16string_view sep : separators) {
            // The first separator in list order wins, not the longest. For "a--b", the list "--",
            // "-" gives "a", "b", but "-", "--" gives "a", "", "b". Empty separators are skipped
            // because a match of length 0 would end the search before later ones were tried.
            if (!sep.empty() && text.substr(i, sep.size()) == sep) {
                matched = sep.size();
                break;
            }
        }
        if (matched == 0) {
            ++i;
            continue;
        }
        AddPiece(out, text.substr(pieceStart, i - pieceStart), options);
        // Continues after the whole separator, so matches do not overlap: "---" split at "--"
        // gives "" and "-".
        i += matched;
        pieceStart = i;
    }
    AddPiece(out, text.substr(pieceStart), options);
    return out;
}

std::u16string_view TrimStart(std::u16string_view text, std::u16string_view trimChars) {
    std::size_t b = 0;
    while (b < text.size() && IsTrimmed(text[b], trimChars)) ++b;
    return text.substr(b);
}

std::u16string_view TrimEnd(std::u16string_view text, std::u16string_view trimChars) {
    std::size_t e = text.size();
    while (e > 0 && IsTrimmed(text[e - 1], trimChars)) --e;
    return text.substr(0, e);
}

std::u16string_view Trim(std::u16string_view text, std::u16string_view trimChars) {
    return TrimEnd(TrimStart(text, trimChars), trimChars);
}

std::u16string Replace(std::u16string_view text, std::u16string_view from, std::u16string_view to) {
    // An empty from would be found at pos again and again without moving forward, and the loop
    // would not end.
    if (from.empty()) return std::u16string(text);
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // Searches only the source text, so inserted text is not replaced again: "aa" with "a" to "aa"
    // gives "aaaa".
    for (std::size_t hit; (hit = text.find(from, pos)) != std::u16string_view::npos; pos = hit + from.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}

std::u16string Replace(std::u16string_view text, char16_t from, char16_t to) {
    std::u16string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

// Puts the separator before each part but the first. Empty parts still count: "a", "", "b" joined
// with "," gives "a,,b".
template <class Part>
static std::u16string JoinParts(std::u16string_view separator, std::span<const Part> parts) {
    std::u16string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.append(separator);
        out.append(parts[i]);
    }
    return out;
}

std::u16string Join(std::u16string_view separator, std::span<const std::u16string> parts) {
    return JoinParts(separator, parts);
}
std::u16string Join(std::u16string_view separator, std::span<const std::u16string_view> parts) {
    return JoinParts(separator, parts);
}

std::u16string ToUpperInvariant(std::u16string_view text) {
    std::u16string out(text);
    // Maps in place, one unit to one unit, so the length and all positions stay the same.
    for (char16_t& c : out) c = ToUpper(c);
    return out;
}

std::u16string ToLowerInvariant(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = ToLower(c);
    return out;
}

std::u16string PadLeft(std::u16string_view text, std::size_t totalWidth, char16_t pad) {
    // totalWidth is the final length, not the number of pads: "7" to width 3 with '0' gives "007".
    // Longer text is returned whole, and this test keeps the subtraction from wrapping.
    if (text.size() >= totalWidth) return std::u16string(text);
    return std::u16string(totalWidth - text.size(), pad).append(text);
}

std::u16string PadRight(std::u16string_view text, std::size_t totalWidth, char16_t pad) {
    std::u16string out(text);
    if (out.size() < totalWidth) out.append(totalWidth - out.size(), pad);
    return out;
}

std::u16string_view Substring(std::u16string_view text, std::size_t start, std::size_t length) {
    // A start past the end gives an empty view where substr would throw. A length that is too long
    // is cut by substr.
    if (start >= text.size()) return {};
    return text.substr(start, length);
}

std::u16string Remove(std::u16string_view text, std::size_t start, std::size_t length) {
    if (start >= text.size()) return std::u16string(text);
    std::u16string out(text.substr(0, start));
    // Clamping first keeps start + tail within the text even when length is the largest size_t.
    // "hello" with start 1 and length 2 gives "hlo".
    const std::size_t tail = std::min(length, text.size() - start);
    out.append(text.substr(start + tail));
    return out;
}

std::u16string Insert(std::u16string_view text, std::size_t index, std::u16string_view value) {
    // An index past the end appends instead of making substr throw.
    index = std::min(index, text.size());
    std::u16string out(text.substr(0, index));
    out.append(value);
    out.append(text.substr(index));
    return out;
}

bool IsNullOrWhiteSpace(std::u16string_view text) {
    // True for empty text as well, since all_of holds on an empty range; a default-constructed
    // view counts as empty too.
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return IsWhiteSpace(c); });
}

}  // namespace engine
