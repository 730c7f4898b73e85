#include "framework/word_wrapper.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/text/char_class.h"

namespace {

constexpr int kNoCost = INT_MAX;
// Line break the rebuilt text uses between lines.
constexpr std::u16string_view kNewLine = u"\n";

std::vector<std::u16string_view> SplitAt(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      words.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  words.push_back(text.substr(start));
  return words;
}

}  // namespace

WordWrapper& WordWrapper::get_Instance() {
  static WordWrapper instance;
  return instance;
}

void WordWrapper::SetSeparator(char16_t separator) {
  separator_ = separator;
  separatorText_.assign(1, separator);
}

bool WordWrapper::IsNarrow(char16_t c) {
  if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return c == u' ' || (c >= u'a' && c <= u'z');
}

std::u16string WordWrapper::Wrap(std::u16string_view text, int maxLineLength, int mode) {
  return WrapWithSeparator(text, maxLineLength, separator_, mode);
}

std::u16string WordWrapper::WrapWithSeparator(std::u16string_view text, int maxLineLength, char16_t separator,
                                              int mode) {
  if (text.find(separator) == std::u16string_view::npos) return std::u16string(text);
  const std::vector<std::u16string_view> words = SplitAt(text, separator);
  const long long n = static_cast<long long>(words.size());
  if (static_cast<long long>(text.size()) - n - 1 >= maxLineLength) {
    if (mode == kModeGreedy) return WrapGreedy(words, maxLineLength);
    if (mode == kModeBalanced) return WrapBalanced(words, maxLineLength);
    return {};
  }
  std::u16string oneLine;
  oneLine.reserve(text.size());
  for (char16_t c : text) {
    if (c != separator) oneLine.push_back(c);
  }
  return oneLine;
}

std::u16string WordWrapper::WrapGreedy(const std::vector<std::u16string_view>& words, int maxLineLength) const {
  std::u16string result;
  const long long join = static_cast<long long>(joinText_.size());
  long long room = maxLineLength;
  for (std::u16string_view word : words) {
    const long long length = static_cast<long long>(word.size());
    if (room < join + length) {
      result += kNewLine;
      room = maxLineLength;
    }
    result += word;
    result += joinText_;
    room -= length + join;
  }
  return result;
}

std::u16string WordWrapper::WrapBalanced(const std::vector<std::u16string_view>& words, int maxLineLength) {
  const std::size_t n = words.size();
  if (n == 0) return {};
  EnsureBuffers(n);
  const long long join = static_cast<long long>(joinText_.size());
  std::size_t characters = 0;
  widths_[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int length = static_cast<int>(words[i].size());
    int weighted = length;
    if (weightNarrowCharacters_) {
      const int k = static_cast<int>(std::count_if(words[i].begin(), words[i].end(), IsNarrow));
      // Narrow characters count a third each, rounded up per word.
      weighted += static_cast<int>(std::ceil(k / 3.0)) - k;
    }
    widths_[i + 1] = widths_[i] + weighted + join;
    characters += words[i].size();
    // Every word must fit on a line of its own.
    maxLineLength = std::max(maxLineLength, length);
  }
  // Room left on a line holding words i to j.
  auto slack = [&](std::size_t i, std::size_t j) { return maxLineLength - (widths_[j + 1] - widths_[i] - join); };

  minima_[0] = 0;
  std::size_t firstStart = 0;
  for (std::size_t j = 1; j <= n; ++j) {
    minima_[j] = kNoCost;
    // Starts before this one overfill the line ending at word j - 1, and every later
    // line end too. A word alone always fits, so the scan never passes j - 1.
    while (slack(firstStart, j - 1) < 0) ++firstStart;
    for (std::size_t i = firstStart; i < j; ++i) {
      if (minima_[i] == kNoCost) continue;
      int lineCost = 0;  // the last line may be as short as it likes
      if (j != n) {
        const long long room = slack(i, j - 1);
        const long long square = room * room;
        lineCost = square >= kNoCost ? kNoCost - 1 : static_cast<int>(square);
      }
      // Summed in 64 bits so a long ragged text cannot wrap around to a small total.
      const long long total = static_cast<long long>(minima_[i]) + lineCost;
      if (total < minima_[j]) {
        minima_[j] = static_cast<int>(total);
        breaks_[j] = static_cast<int>(i + 1);
      }
    }
  }

  std::u16string result;
  result.reserve(characters + n * joinText_.size() + n * kNewLine.size());
  AppendLines(words, n, result);
  ClearBuffers(n);
  while (!result.empty() && engine::IsWhiteSpace(result.back())) result.pop_back();
  return result;
}

void WordWrapper::AppendLines(const std::vector<std::u16string_view>& words, std::size_t count,
                              std::u16string& out) {
  // Walks the break chain back from the end into minima_, which the layout no longer
  // needs, then emits the lines front to back.
  std::size_t lines = 0;
  for (std::size_t end = count; end > 0; end = static_cast<std::size_t>(minima_[lines - 1])) {
    minima_[lines++] = breaks_[end] - 1;
  }
  std::size_t start = 0;
  for (std::size_t line = lines; line > 0; --line) {
    const std::size_t end = line > 1 ? static_cast<std::size_t>(minima_[line - 2]) : count;
    for (std::size_t w = start; w < end; ++w) {
      out += words[w];
      out += joinText_;
    }
    out += kNewLine;
    start = end;
  }
}

void WordWrapper::EnsureBuffers(std::size_t n) {
  if (widths_.size() < n + 1) {
    widths_.assign(n + 1, 0);
    minima_.assign(n + 1, 0);
    breaks_.assign(n + 1, 0);
  }
}

void WordWrapper::ClearBuffers(std::size_t n) {
  // Only the cells this wrap used: a short text after a long one stays cheap.
  std::fill_n(widths_.begin(), n + 1, 0);
  std::fill_n(minima_.begin(), n + 1, 0);
  std::fill_n(breaks_.begin(), n + 1, 0);
}

void WordWrapper::StripSeparators(std::u16string& builder) const {
  std::erase(builder, separator_);
}

std::u16string WordWrapper::StripSeparators(std::u16string_view text) const {
  std::u16string result(text);
  StripSeparators(result);
  return result;
}
