#pragma once
// dfMarkupScanner: the hand-written scanner of the rich text label's markup. No regular
// expressions: each rule below is a small loop over the UTF-16 text, without recursion.
//
// White space: the characters of engine::IsWhiteSpace (space, tab, line feed, vertical
// tab, form feed, carriage return, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000). A text "is white space" when it is not empty and
// consists of white-space characters only.
#include <string>
#include <string_view>

class dfMarkupScanner {
 public:
  static bool IsWhitespaceChar(char16_t c);
  // Not empty and white space only.
  static bool IsWhitespace(std::u16string_view text);
  // Every run of white space replaced by one space.
  static std::u16string CollapseWhitespace(std::u16string_view text);
};
