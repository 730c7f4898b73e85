#include "framework/word_wrapper.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/static_reset.h"
#include "engine/text/char_class.h"

namespace {

constexpr int kNoCost = INT_MAX;
__extension__ typedef __int128 Wide;
// The largest room whose square stays below kNoCost.
constexpr long long kMaxExactRoom = 46340;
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
  // The language a game chose sets the shared separator and join text: a player's
  // teardown puts the wrapper back as it was made, so the next game starts from the
  // defaults and not from the last one's language.
  static const bool registered =
      (engine::StaticReset::Register([] { instance = WordWrapper(); }), true);
  (void)registered;
  return instance;
}

void WordWrapper::set_JoinText(std::u16string_view value) { joinText_ = value; }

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
  const long long room = maxLineLength + join;
  minima_[0] = 0;
  // The candidate walk is exact while its arithmetic is: no line cost is clamped and no
  // total comes near kNoCost. Anything larger takes the plain scan.
  const bool exactSquares = room <= kMaxExactRoom && n < (std::size_t{1} << 28) &&
                            static_cast<long long>(n) * room * room < kNoCost;
  if (exactSquares) {
    // Its thresholds are compared by cross products; 64 bits hold them for all but huge
    // texts.
    const long long widest = widths_[n];
    const Wide largestProduct =
        (static_cast<Wide>(widest) * (2 * room + 2 * widest) + static_cast<Wide>(n) * room * room) * 2 * widest;
    if (largestProduct < (static_cast<Wide>(1) << 62)) {
      FindBreaksByCandidates<long long>(n, room);
    } else {
      FindBreaksByCandidates<Wide>(n, room);
    }
  } else {
    FindBreaksByScan(n, room);
  }
  // The last line may be as short as it likes: every start that fits costs nothing, and
  // the earliest of the least totals wins.
  const long long* widths = widths_.data();
  const std::size_t lastStart = static_cast<std::size_t>(
      std::lower_bound(widths, widths + n, widths[n] - room) - widths);
  long long best = kNoCost;
  for (std::size_t i = lastStart; i < n; ++i) {
    if (minima_[i] < best) best = minima_[i], breaks_[n] = static_cast<int>(i + 1);
  }
  minima_[n] = static_cast<int>(best);

  // Exactly the characters of the lines: every word with its join text, a line break per
  // line, written in place.
  std::size_t lines = 0;
  for (std::size_t end = n; end > 0; end = static_cast<std::size_t>(breaks_[end]) - 1) ++lines;
  std::u16string result(characters + n * joinText_.size() + lines * kNewLine.size(), u'\0');
  AppendLines(words, n, result);
  ClearBuffers(n);
  while (!result.empty() && engine::IsWhiteSpace(result.back())) result.pop_back();
  return result;
}

void WordWrapper::FindBreaksByScan(std::size_t n, long long room) {
  const long long* widths = widths_.data();
  int* minima = minima_.data();
  std::size_t firstStart = 0;
  for (std::size_t j = 1; j < n; ++j) {
    // Room left on a line holding words i to j - 1: roomBase + widths[i].
    const long long roomBase = room - widths[j];
    // Starts before this one overfill the line ending at word j - 1, and every later
    // line end too. A word alone always fits, so the scan never passes j - 1.
    while (roomBase + widths[firstStart] < 0) ++firstStart;
    // The strict comparison keeps the earliest start among equal totals. A prefix that
    // could not be laid out (its least cost is kNoCost) can never win either: its total
    // is at least kNoCost. Summed in 64 bits so a long ragged text cannot wrap around.
    long long best = kNoCost;
    int bestBreak = 0;
    for (std::size_t i = firstStart; i < j; ++i) {
      const long long left = roomBase + widths[i];
      const long long total = minima[i] + std::min(left * left, static_cast<long long>(kNoCost - 1));
      if (total < best) best = total, bestBreak = static_cast<int>(i + 1);
    }
    minima[j] = static_cast<int>(best);
    breaks_[j] = bestBreak;
  }
}

namespace {

// A candidate takes over from the one before it in the walk once the running width of
// the line end passes its threshold num / den (den > 0), or at once, or never.
enum ThresholdKind : int { kAtOnce = -1, kFinite = 0, kNever = 1 };

}  // namespace

template <class Product>
void WordWrapper::FindBreaksByCandidates(std::size_t n, long long room) {
  // The line cost (room left)^2 is convex in the line's width, so a later start that has
  // become strictly cheaper than an earlier one for some line end stays so for every
  // later end, and the earlier one is never needed again. So is an earlier start that
  // can no longer hold the line. The walk keeps the starts that can still be the
  // earliest cheapest, each with the line-end width from which it beats the one before;
  // each start enters and leaves once. Same choices as trying every start in turn.
  const long long* widths = widths_.data();
  int* minima = minima_.data();
  Candidate* walk = candidates_.data();
  std::size_t head = 0;
  std::size_t tail = 0;
  // Where start c beats start b (b < c, both laid out): from the closed form of
  // minima[c] + (room + widths[c] - w)^2 < minima[b] + (room + widths[b] - w)^2, or once
  // w passes room + widths[b] and b no longer fits, whichever comes first.
  auto passes = [](long long width, const Candidate& t) {
    if (t.kind == kFinite) [[likely]] return static_cast<Product>(width) * t.den > static_cast<Product>(t.num);
    return t.kind == kAtOnce;
  };
  // Threshold a lets no later line end pass than threshold b.
  auto noLater = [](const Candidate& a, const Candidate& b) {
    if ((a.kind | b.kind) == kFinite) [[likely]] {
      return static_cast<Product>(a.num) * b.den <= static_cast<Product>(b.num) * a.den;
    }
    return a.kind == kAtOnce || b.kind == kNever;
  };
  auto takeOver = [&](std::size_t b, std::size_t c) {
    Candidate t{static_cast<int>(c), kFinite, 0, 1};
    const long long dW = widths[c] - widths[b];
    const long long dm = static_cast<long long>(minima[b]) - minima[c];
    if (dW == 0) {
      // Same line widths from here on: the cheaper prefix is cheaper for every end.
      t.kind = dm > 0 ? kAtOnce : kNever;
      return t;
    }
    const long long num = dW * (2 * room + widths[b] + widths[c]) - dm;
    const long long den = 2 * dW;
    const long long noFit = room + widths[b];
    const bool closedFirst = static_cast<Product>(num) <= static_cast<Product>(noFit) * den;
    t.num = closedFirst ? num : noFit;
    t.den = closedFirst ? den : 1;
    return t;
  };
  for (std::size_t j = 1; j < n; ++j) {
    // Start j - 1 is laid out now; it drops the starts it makes useless from the back.
    const std::size_t c = j - 1;
    Candidate entry{static_cast<int>(c), kAtOnce, 0, 1};
    while (tail > head) {
      entry = takeOver(static_cast<std::size_t>(walk[tail - 1].index), c);
      if (tail - 1 > head && noLater(entry, walk[tail - 1])) {
        --tail;
        continue;
      }
      break;
    }
    walk[tail++] = entry;
    // The front gives way to the next start once this line end passes its threshold.
    while (tail - head > 1 && passes(widths[j], walk[head + 1])) ++head;
    const std::size_t i = static_cast<std::size_t>(walk[head].index);
    const long long left = room + widths[i] - widths[j];
    minima[j] = static_cast<int>(minima[i] + left * left);
    breaks_[j] = static_cast<int>(i + 1);
  }
}

void WordWrapper::AppendLines(const std::vector<std::u16string_view>& words, std::size_t count,
                              std::u16string& out) {
  // Walks the break chain back from the end into minima_, which the layout no longer
  // needs, then writes the lines front to back into `out`, which has room for exactly them.
  std::size_t lines = 0;
  for (std::size_t end = count; end > 0; end = static_cast<std::size_t>(minima_[lines - 1])) {
    minima_[lines++] = breaks_[end] - 1;
  }
  char16_t* at = out.data();
  // Words are a few characters long: a plain loop beats a call to memmove per word.
  // Held in locals, as the writes through `at` could otherwise alias them.
  auto put = [&at](const char16_t* text, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k) *at++ = text[k];
  };
  const std::u16string_view join = joinText_;
  const std::u16string_view* word = words.data();
  std::size_t start = 0;
  for (std::size_t line = lines; line > 0; --line) {
    const std::size_t end = line > 1 ? static_cast<std::size_t>(minima_[line - 2]) : count;
    for (std::size_t w = start; w < end; ++w) {
      put(word[w].data(), word[w].size());
      put(join.data(), join.size());
    }
    put(kNewLine.data(), kNewLine.size());
    start = end;
  }
}

void WordWrapper::EnsureBuffers(std::size_t n) {
  if (widths_.size() < n + 1) {
    widths_.assign(n + 1, 0);
    minima_.assign(n + 1, 0);
    breaks_.assign(n + 1, 0);
    candidates_.resize(n + 1);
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
