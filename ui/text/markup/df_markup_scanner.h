#pragma once
// dfMarkupScanner: the hand-written scanner of the rich text label's markup. No regular
// expressions: every rule is a small loop over the UTF-16 text, without recursion, and a
// whole text is scanned in time linear in its length.
//
// Grammar (case-insensitive; names are ASCII):
//   name-start   = 'A'..'Z' | 'a'..'z'
//   name-char    = name-start | '0'..'9' | '-' | '_' | ':' | '.'
//   name         = name-start name-char*
//   ws           = a white-space character (below)
//   end-tag      = '<' '/' name ws* '>'
//   start-tag    = '<' name attr-text ( '>' | '/>' )     self-closing when it ends in "/>"
//   attr-text    = empty, or ws or '/' followed by any characters up to the first '>' that is
//                  not inside quotes. A '"' or '\'' anywhere in it opens a quoted run that
//                  only the same character closes; '<' and '>' inside quotes are plain text.
//                  A '<' outside quotes, an unclosed quote or the end of the text without
//                  '>' means there is no tag at this '<': it stays text and scanning goes on
//                  at the next '<'. The trailing '/' of a self-closing tag is not part of it.
//   Anything else after '<' ("a < b", "<3", "</ p>", "</p x>", "<ü>") is text.
//
// Attributes, searched left to right in an attr-text:
//   attribute    = name ws* '=' ws* ( '"' any* '"' | '\'' any* '\'' )
//   The value keeps its quotes (the parser trims them). A name without '=' or without a
//   quoted value is skipped; a quoted run met while skipping is skipped whole, so the inside
//   of a value never yields attributes.
//
// Style declarations, in a style attribute's value:
//   declaration  = ws* key ws* ':' value, declarations separated by ';'
//   key          = name-char+ ; value = everything up to the next ';' or the end, with the
//   white space around it removed (it may be empty). A declaration without ':' or with a
//   key that is not made of name characters is skipped.
//
// White space: the characters of engine::IsWhiteSpace (U+0009..U+000D, space, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000). A text "is
// white space" when it is not empty and consists of white-space characters only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One tag found in a text: where it stands and its parts (views into the scanned text).
struct dfMarkupTagMatch {
  std::size_t start = 0;
  std::size_t length = 0;
  std::u16string_view name;
  std::u16string_view attributes;
  bool isEndTag = false;
  bool isSelfClosing = false;
};

// A name and its raw value.
struct dfMarkupScannedPair {
  std::u16string_view key;
  std::u16string_view value;
};

class dfMarkupScanner {
 public:
  static bool IsWhitespaceChar(char16_t c);
  // Not empty and white space only.
  static bool IsWhitespace(std::u16string_view text);
  // Every run of white space replaced by one space.
  static std::u16string CollapseWhitespace(std::u16string_view text);
  // The same written into `out`, whose storage is reused (`text` must not lie in `out`).
  static void CollapseWhitespace(std::u16string_view text, std::u16string& out);
  static bool IsNameStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
  static bool IsNameChar(char16_t c) {
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u':' || c == u'.';
  }

  // Scans `text` (which must outlive the scanner) from its start.
  explicit dfMarkupScanner(std::u16string_view text) : text_(text) {}

  // The next tag after the previous one; false when there is none left.
  bool NextTag(dfMarkupTagMatch& match);

  // The next attribute of an attr-text from `position`, which moves past it.
  static bool NextAttribute(std::u16string_view attributes, std::size_t& position, dfMarkupScannedPair& pair);
  // The next style declaration of a style value from `position`, which moves past it.
  static bool NextStyleDeclaration(std::u16string_view style, std::size_t& position, dfMarkupScannedPair& pair);

 private:
  enum Quote : std::uint8_t { kOutside = 0, kSingle = 1, kDouble = 2 };
  // The index of the '>' that ends the attr-text starting at `from`, or npos.
  std::size_t findTagEnd(std::size_t from);
  bool matchAt(std::size_t lt, dfMarkupTagMatch& match);

  std::u16string_view text_;
  std::size_t position_ = 0;
  // For each position, the quote states from which a scan of an attr-text is known to
  // fail; a failed scan's steps are never walked twice, which keeps a text linear however
  // its '<' and quotes interleave. Made at the first failed scan.
  std::vector<std::uint8_t> failed_;
};
