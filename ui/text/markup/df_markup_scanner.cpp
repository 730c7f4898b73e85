/*
 * Cuts markup text into tags, the attributes inside them and the declarations inside a style
 * value, handing out names and values as views into the text. NextTag moves a scanner object from
 * '<' to '<' and lets matchAt decide at each one, with findTagEnd looking for the closing '>'; the
 * position and the record of failed scans carry over between calls. Attributes and style
 * declarations are read by static methods that keep no state, so the caller holds the position and
 * passes it back until they return false.
 */
#include "ui/text/markup/df_markup_scanner.h"

#include "engine/text/char_class.h"

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

std::size_t SkipWhitespace(std::u16string_view text, std::size_t i) {
  while (i < text.size() && dfMarkupScanner::IsWhitespaceChar(text[i])) ++i;
  return i;
}

std::size_t SkipName(std::u16string_view text, std::size_t i) {
  while (i < text.size() && dfMarkupScanner::IsNameChar(text[i])) ++i;
  return i;
}

std::u16string_view Trim(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && dfMarkupScanner::IsWhitespaceChar(text[begin])) ++begin;
  while (end > begin && dfMarkupScanner::IsWhitespaceChar(text[end - 1])) --end;
  // For white space only, `begin` has reached `end` and this is an empty view.
  return text.substr(begin, end - begin);
}

}  // namespace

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
  CollapseWhitespace(text, result);
  return result;
}

void dfMarkupScanner::CollapseWhitespace(std::u16string_view text, std::u16string& out) {
  out.clear();
  out.reserve(text.size());
  bool inRun = false;
  for (const char16_t c : text) {
    if (IsWhitespaceChar(c)) {
      // A run at either end leaves its one space too; it is not trimmed away.
      if (!inRun) out.push_back(u' ');
      inRun = true;
    } else {
      out.push_back(c);
      inRun = false;
    }
  }
}

std::size_t dfMarkupScanner::findTagEnd(std::size_t from) {
  Quote quote = kOutside;
  std::size_t i = from;
  std::size_t end = npos;
  for (; i < text_.size(); ++i) {
    // A marked state has already failed from this index, so failed scans step over an index at
    // most once per quote state.
    if (!failed_.empty() && (failed_[i] & (1u << quote)) != 0) break;
    const char16_t c = text_[i];
    if (quote == kOutside) {
      if (c == u'>') {
        end = i;
        break;
      }
      if (c == u'<') break;
      if (c == u'"') quote = kDouble;
      if (c == u'\'') quote = kSingle;
    } else if ((quote == kDouble && c == u'"') || (quote == kSingle && c == u'\'')) {
      quote = kOutside;
    }
  }
  if (end != npos) return end;
  // Every step of this scan leads to the same failure from the same state: mark them.
  if (failed_.empty()) failed_.assign(text_.size() + 1, 0);
  // The walk is replayed because its failure is known only at its end. In `<a "<b "<c ` the scan
  // from index 2 stops at the '<' at 8 and marks 4 to 7 as double-quoted; the scan for `<b` starts
  // at 6 outside quotes, a state not marked there, so it still has to run.
  quote = kOutside;
  for (std::size_t k = from; k < i; ++k) {
    failed_[k] |= static_cast<std::uint8_t>(1u << quote);
    const char16_t c = text_[k];
    if (quote == kOutside) {
      if (c == u'"') quote = kDouble;
      if (c == u'\'') quote = kSingle;
    } else if ((quote == kDouble && c == u'"') || (quote == kSingle && c == u'\'')) {
      quote = kOutside;
    }
  }
  return npos;
}

bool dfMarkupScanner::matchAt(std::size_t lt, dfMarkupTagMatch& match) {
  const std::size_t n = text_.size();
  std::size_t i = lt + 1;
  const bool isEnd = i < n && text_[i] == u'/';
  if (isEnd) ++i;
  if (i >= n || !IsNameStart(text_[i])) return false;
  const std::size_t nameStart = i;
  i = SkipName(text_, i);
  const std::u16string_view name = text_.substr(nameStart, i - nameStart);
  if (isEnd) {
    i = SkipWhitespace(text_, i);
    if (i >= n || text_[i] != u'>') return false;
    match = {lt, i + 1 - lt, name, {}, true, false};
    return true;
  }
  if (i >= n) return false;
  // The name must end cleanly: in `<b"x">` a quote follows it directly, so this is text.
  if (text_[i] != u'>' && text_[i] != u'/' && !IsWhitespaceChar(text_[i])) return false;
  const std::size_t end = text_[i] == u'>' ? i : findTagEnd(i);
  if (end == npos) return false;
  const bool selfClosing = end > i && text_[end - 1] == u'/';
  // For `<br/>`, `i` is 3 and `end` is 4: the slash at 3 is cut off, the attributes are empty and
  // the length is 5.
  const std::size_t attributesEnd = selfClosing ? end - 1 : end;
  match = {lt, end + 1 - lt, name, text_.substr(i, attributesEnd - i), false, selfClosing};
  return true;
}

bool dfMarkupScanner::NextTag(dfMarkupTagMatch& match) {
  while (position_ < text_.size()) {
    const std::size_t lt = text_.find(u'<', position_);
    if (lt == npos) break;
    if (matchAt(lt, match)) {
      position_ = lt + match.length;
      return true;
    }
    // Only the '<' itself is passed over, so `<<b>` still yields the tag at index 1.
    position_ = lt + 1;
  }
  position_ = text_.size();
  return false;
}

bool dfMarkupScanner::NextAttribute(std::u16string_view text, std::size_t& position, dfMarkupScannedPair& pair) {
  std::size_t i = position;
  const std::size_t n = text.size();
  while (i < n) {
    const char16_t c = text[i];
    if (c == u'"' || c == u'\'') {
      // A stray quoted run: its inside is a value's, never attributes.
      const std::size_t close = text.find(c, i + 1);
      i = close == npos ? n : close + 1;
      continue;
    }
    if (!IsNameStart(c)) {
      ++i;
      continue;
    }
    const std::size_t keyStart = i;
    i = SkipName(text, i);
    const std::u16string_view key = text.substr(keyStart, i - keyStart);
    std::size_t j = SkipWhitespace(text, i);
    // `i` still stands right after the name, so what follows is searched again: in `a b="1"` the
    // name `a` is dropped and `b` is found next.
    if (j >= n || text[j] != u'=') continue;
    j = SkipWhitespace(text, j + 1);
    if (j >= n || (text[j] != u'"' && text[j] != u'\'')) continue;
    const std::size_t close = text.find(text[j], j + 1);
    if (close == npos) {
      // No later attribute can be read after an unclosed value, so the position goes to the end.
      i = n;
      break;
    }
    pair = {key, text.substr(j, close + 1 - j)};
    position = close + 1;
    return true;
  }
  position = i;
  return false;
}

bool dfMarkupScanner::NextStyleDeclaration(std::u16string_view text, std::size_t& position,
                                           dfMarkupScannedPair& pair) {
  while (position < text.size()) {
    const std::size_t semicolon = text.find(u';', position);
    const std::size_t end = semicolon == npos ? text.size() : semicolon;
    const std::u16string_view declaration = text.substr(position, end - position);
    // Moved before the checks below, so a skipped declaration is not read again. Adding 1 to npos
    // would wrap to 0 and start the text over.
    position = semicolon == npos ? text.size() : semicolon + 1;
    const std::size_t colon = declaration.find(u':');
    if (colon == npos) continue;
    const std::u16string_view key = Trim(declaration.substr(0, colon));
    // An empty key needs its own test, since SkipName returns 0 for it, which equals its size. A
    // key may start with a digit here, unlike a tag or attribute name.
    if (key.empty() || SkipName(key, 0) != key.size()) continue;
    pair = {key, Trim(declaration.substr(colon + 1))};
    return true;
  }
  return false;
}
