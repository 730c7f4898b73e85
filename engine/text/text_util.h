#pragma once

// Text helpers over UTF-16, with the semantics of the original class library's
// string methods, always ordinal (code unit by code unit) or ordinal ignoring
// case (both sides upper-cased with the invariant mapping). Indices and
// lengths count UTF-16 code units, as the game's text algorithms do.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The "not found" index, as std::u16string::npos.
inline constexpr std::size_t kNotFound = std::u16string_view::npos;

enum class StringComparison { Ordinal, OrdinalIgnoreCase };

enum class SplitOptions { None, RemoveEmptyEntries };

// <0, 0, >0 as a sorts before, equals, or after b.
int Compare(std::u16string_view a, std::u16string_view b, StringComparison cmp = StringComparison::Ordinal);
bool Equals(std::u16string_view a, std::u16string_view b, StringComparison cmp = StringComparison::Ordinal);
bool StartsWith(std::u16string_view text, std::u16string_view prefix,
                StringComparison cmp = StringComparison::Ordinal);
bool EndsWith(std::u16string_view text, std::u16string_view suffix,
              StringComparison cmp = StringComparison::Ordinal);

// First index of needle at or after start; kNotFound when absent. An empty
// needle is found at start (when start <= size).
std::size_t IndexOf(std::u16string_view text, std::u16string_view needle, std::size_t start = 0,
                    StringComparison cmp = StringComparison::Ordinal);
std::size_t IndexOf(std::u16string_view text, char16_t c, std::size_t start = 0);
// First index of any of the given units at or after start.
std::size_t IndexOfAny(std::u16string_view text, std::u16string_view anyOf, std::size_t start = 0);
// Last index of needle that starts at or before the end; kNotFound when absent.
std::size_t LastIndexOf(std::u16string_view text, std::u16string_view needle,
                        StringComparison cmp = StringComparison::Ordinal);
std::size_t LastIndexOf(std::u16string_view text, char16_t c);
bool Contains(std::u16string_view text, std::u16string_view needle,
              StringComparison cmp = StringComparison::Ordinal);

// Splits at any of the separator units. count limits the number of pieces:
// the last piece holds the rest of the text unsplit. With RemoveEmptyEntries
// empty pieces are dropped (and do not count against the limit).
// An empty separator set splits at white space.
std::vector<std::u16string> Split(std::u16string_view text, std::u16string_view separators,
                                  SplitOptions options = SplitOptions::None,
                                  std::size_t count = static_cast<std::size_t>(-1));
std::vector<std::u16string> Split(std::u16string_view text, char16_t separator,
                                  SplitOptions options = SplitOptions::None,
                                  std::size_t count = static_cast<std::size_t>(-1));
// Splits at whole separator texts (the first separator that matches at a
// position wins).
std::vector<std::u16string> SplitByText(std::u16string_view text, std::span<const std::u16string_view> separators,
                                        SplitOptions options = SplitOptions::None,
                                        std::size_t count = static_cast<std::size_t>(-1));

// Trim white space (IsWhiteSpace), or the given units when trimChars is not empty.
std::u16string_view Trim(std::u16string_view text, std::u16string_view trimChars = {});
std::u16string_view TrimStart(std::u16string_view text, std::u16string_view trimChars = {});
std::u16string_view TrimEnd(std::u16string_view text, std::u16string_view trimChars = {});

// Every occurrence of from, left to right, without overlap. An empty from
// leaves the text unchanged.
std::u16string Replace(std::u16string_view text, std::u16string_view from, std::u16string_view to);
std::u16string Replace(std::u16string_view text, char16_t from, char16_t to);

std::u16string Join(std::u16string_view separator, std::span<const std::u16string> parts);
std::u16string Join(std::u16string_view separator, std::span<const std::u16string_view> parts);

std::u16string ToUpperInvariant(std::u16string_view text);
std::u16string ToLowerInvariant(std::u16string_view text);

// Pads to totalWidth units; a text already that long is returned unchanged.
std::u16string PadLeft(std::u16string_view text, std::size_t totalWidth, char16_t pad = u' ');
std::u16string PadRight(std::u16string_view text, std::size_t totalWidth, char16_t pad = u' ');

// Substring clamped to the text: a start past the end gives "", a length past
// the end stops at the end. Never throws.
std::u16string_view Substring(std::u16string_view text, std::size_t start,
                              std::size_t length = static_cast<std::size_t>(-1));
// Removes length units from start (clamped like Substring).
std::u16string Remove(std::u16string_view text, std::size_t start,
                      std::size_t length = static_cast<std::size_t>(-1));
// Inserts value at index (clamped to the end).
std::u16string Insert(std::u16string_view text, std::size_t index, std::u16string_view value);

// True for an empty text or one of white space only.
bool IsNullOrWhiteSpace(std::u16string_view text);

}  // namespace engine
