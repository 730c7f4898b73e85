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
  lengths_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const int length = static_cast<int>(words[i].size());
    int weighted = length;
    if (weightNarrowCharacters_) {
      const int k = static_cast<int>(std::count_if(words[i].begin(), words[i].end(), IsNarrow));
      // Narrow characters count a third each, rounded up per word.
      weighted += static_cast<int>(std::ceil(k / 3.0)) - k;
    }
    lengths_[i] = weighted;
    // Every word must fit on a line of its own.
    maxLineLength = std::max(maxLineLength, length);
  }
  EnsureBuffers(n);
  const int join = static_cast<int>(joinText_.size());

  for (std::size_t i = 0; i < n; ++i) {
    slack_[TriangleIndex(i, i, n)] = maxLineLength - lengths_[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      slack_[TriangleIndex(i, j, n)] = slack_[TriangleIndex(i, j - 1, n)] - lengths_[j] - join;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i; j < n; ++j) {
      const int slack = slack_[TriangleIndex(i, j, n)];
      int cost;
      if (slack < 0) {
        cost = kNoCost;
      } else if (j == n - 1) {
        cost = 0;  // the last line may be as short as it likes
      } else {
        const long long square = static_cast<long long>(slack) * slack;
        cost = square >= kNoCost ? kNoCost - 1 : static_cast<int>(square);
      }
      cost_[TriangleIndex(i, j, n)] = cost;
    }
  }

  minima_[0] = 0;
  for (std::size_t j = 1; j <= n; ++j) {
    minima_[j] = kNoCost;
    for (std::size_t i = 0; i < j; ++i) {
      const int lineCost = cost_[TriangleIndex(i, j - 1, n)];
      if (minima_[i] == kNoCost || lineCost == kNoCost) continue;
      // Summed in 64 bits so a long ragged text cannot wrap around to a small total.
      const long long total = static_cast<long long>(minima_[i]) + lineCost;
      if (total < minima_[j]) {
        minima_[j] = static_cast<int>(total);
        breaks_[j] = static_cast<int>(i + 1);
      }
    }
  }

  std::u16string result;
  AppendLines(words, n, result);
  ClearBuffers(n);
  while (!result.empty() && engine::IsWhiteSpace(result.back())) result.pop_back();
  return result;
}

void WordWrapper::AppendLines(const std::vector<std::u16string_view>& words, std::size_t count,
                              std::u16string& out) const {
  // Walks the break chain back from the end, then emits the lines front to back.
  std::vector<std::size_t> lineStarts;
  for (std::size_t end = count; end > 0;) {
    const std::size_t start = static_cast<std::size_t>(breaks_[end]) - 1;
    lineStarts.push_back(start);
    end = start;
  }
  std::size_t end = count;
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  for (std::size_t start : lineStarts) {
    lines.emplace_back(start, end);
    end = start;
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    for (std::size_t w = it->first; w < it->second; ++w) {
      out += words[w];
      out += joinText_;
    }
    out += kNewLine;
  }
}

void WordWrapper::EnsureBuffers(std::size_t n) {
  const std::size_t triangle = TriangleSize(n);
  if (slack_.size() < triangle) {
    slack_.assign(triangle, 0);
    cost_.assign(triangle, 0);
  }
  if (minima_.size() < n + 1) {
    minima_.assign(n + 1, 0);
    breaks_.assign(n + 1, 0);
  }
}

void WordWrapper::ClearBuffers(std::size_t n) {
  // Only the cells this wrap used: a short text after a long one stays cheap.
  const std::size_t triangle = TriangleSize(n);
  std::fill_n(slack_.begin(), triangle, 0);
  std::fill_n(cost_.begin(), triangle, 0);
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
