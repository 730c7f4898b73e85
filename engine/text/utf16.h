#pragma once

// Conversions between the game's UTF-16 text and the UTF-8 used at the engine's
// boundaries (files, JSON, logs, the OS). Malformed input never throws: every
// undecodable unit becomes U+FFFD so a bad file cannot take the game down.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The code point that replaces any undecodable input.
inline constexpr char32_t kReplacementChar = 0xFFFD;

// UTF-16 -> UTF-8. A lone (unpaired) surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 -> UTF-16. Invalid sequences (stray continuation bytes, overlong forms,
// encoded surrogates, values above U+10FFFF, truncated sequences) become U+FFFD,
// one per maximal invalid subpart.
std::u16string ToUtf16(std::string_view text);

// True when the bytes are well-formed UTF-8 (what ToUtf16 decodes without
// any replacement).
bool IsValidUtf8(std::string_view text);

// Single code point -> UTF-16 (one or two units); invalid code points give U+FFFD.
std::u16string CodePointToUtf16(char32_t codePoint);

// Convenience for tests and fixed texts written as UTF-8 literals: u16("Hello").
inline std::u16string u16(std::string_view utf8) { return ToUtf16(utf8); }

// True for the high (lead) and low (trail) surrogate halves.
constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace engine
