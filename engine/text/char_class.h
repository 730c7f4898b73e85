#pragma once

// Character classes of UTF-16 code units, as small tables of our own so the
// result never depends on the process locale. Classes follow the original
// class library where the game's text algorithms rely on them (white space
// decides word breaks and trimming).

namespace engine {

// U+0009-U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000.
bool IsWhiteSpace(char16_t c);
// ASCII, Latin-1, Latin Extended-A/B, Greek, Cyrillic, Armenian, Hebrew,
// Arabic letters, CJK ideographs, kana and Hangul syllables.
bool IsLetter(char16_t c);
// Decimal digits: ASCII, Arabic-Indic, Devanagari and fullwidth.
bool IsDigit(char16_t c);
bool IsLetterOrDigit(char16_t c);
// U+0000-U+001F and U+007F-U+009F.
bool IsControl(char16_t c);
// ASCII and Latin-1 punctuation, general punctuation U+2010-U+2027,
// U+2030-U+205E, CJK and fullwidth punctuation. Symbols ($ + < = > ^ ` | ~)
// are not punctuation.
bool IsPunctuation(char16_t c);
bool IsUpper(char16_t c);
bool IsLower(char16_t c);
// Invariant case mapping over ASCII, Latin-1, Latin Extended-A, Greek and basic
// Cyrillic; other units map to themselves. Always one unit to one unit.
char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);

}  // namespace engine
