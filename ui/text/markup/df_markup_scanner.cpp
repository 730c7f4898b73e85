#include "ui/text/markup/df_markup_scanner.h"

#include "engine/text/char_class.h"

bool dfMarkupScanner::IsWhitespaceChar(char16_t c) { return engine::IsWhiteSpace(c); }

bool dfMarkupScanner::IsWhitespace(std::u16string_view text) {
  if (text.empty()) return false;
  for (const char16_t c : text) {
    if (!IsWhitespaceChar(c)) return false;
  }
  return true;
}

std::u16string dfMarkupScanner::CollapseWhitespace(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  bool inRun = false;
  for (const char16_t c : text) {
    if (IsWhitespaceChar(c)) {
      if (!inRun) result.push_back(u' ');
      inRun = true;
    } else {
      result.push_back(c);
      inRun = false;
    }
  }
  return result;
}
