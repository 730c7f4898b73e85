/*
 * Checks how WordWrapper breaks a text into lines: by a table of small cases, by comparison with a
 * slow reference layout on random texts, and by one very long text. A text is split into units at
 * a separator, the join text is put after each unit, and lines end in a newline. Join text,
 * separator and narrow weighting are state of the wrapper that outlasts a call, so each test sets
 * what it depends on before it wraps.
 */
#include "framework/word_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/player.h"
#include "engine/text/char_class.h"
#include "engine/text/utf16.h"

namespace {

struct WrapCase {
  const char* name;
  const char* text;
  int maxLineLength;
  int mode;
  char16_t separator;
  const char* join;
  const char* expected;
};

// The shared wrapper holds the chosen language's separator and join text: a player's
// teardown puts them back, so the next game (or test) does not wrap by the last one's.
TEST(SharedWordWrapper, APlayersTeardownPutsBackItsDefaults) {
  {
    // The player ends at the closing brace of this block, so the checks below see the wrapper
    // after teardown.
    engine::Player player;
    WordWrapper& shared = WordWrapper::get_Instance();
    shared.set_JoinText(u"");
    shared.SetSeparator(u'`');
    shared.set_WeightNarrowCharacters(true);
  }
  const WordWrapper& shared = WordWrapper::get_Instance();
  EXPECT_EQ(shared.get_JoinText(), u" ");
  EXPECT_EQ(shared.get_Separator(), u' ');
  EXPECT_FALSE(shared.get_WeightNarrowCharacters());
}

// A fresh wrapper per test: the shared one keeps its join text between uses.
class WordWrapperTest : public testing::Test {
 protected:
  WordWrapper wrapper;
};

TEST_F(WordWrapperTest, WrapsByTheTable) {
  // Balanced mode trims the end of the text, while greedy mode keeps the last join, as the two
  // "aaa bbb ccc ddd" rows show. In "abcdef`g`h" the longest unit lifts the limit from 2 to 6, so
  // "gh" fits on one line.
  const WrapCase cases[] = {
      {"no separator comes back unchanged", "ab\ncd", 1, WordWrapper::kModeBalanced, u'`', "", "ab\ncd"},
      {"short text loses its separators", "ab`cd", 4, WordWrapper::kModeBalanced, u'`', "", "abcd"},
      {"max + 1 units stay on one line", "a`b`c`d`e", 4, WordWrapper::kModeBalanced, u'`', "", "abcde"},
      {"max + 2 units wrap", "a`b`c`d`e`f", 4, WordWrapper::kModeBalanced, u'`', "", "abcd\nef"},
      {"seven units at four", "a`b`c`d`e`f`g", 4, WordWrapper::kModeBalanced, u'`', "", "abcd\nefg"},
      {"four units at two", "a`b`c`d", 2, WordWrapper::kModeBalanced, u'`', "", "ab\ncd"},
      {"long word stands alone", "abcdef`g`h", 2, WordWrapper::kModeBalanced, u'`', "", "abcdef\ngh"},
      {"balanced keeps join inside lines", "aaa bbb ccc ddd", 8, WordWrapper::kModeBalanced, u' ', " ",
       "aaa bbb \nccc ddd"},
      {"greedy ends lines with the join", "aaa bbb ccc ddd", 8, WordWrapper::kModeGreedy, u' ', " ",
       "aaa bbb \nccc ddd "},
      {"greedy long first word leads with a break", "abcdefghij k l m", 3, WordWrapper::kModeGreedy, u' ', " ",
       "\nabcdefghij \nk \nl \nm "},
      {"empty word still gets its join", "ab``cd", 2, WordWrapper::kModeGreedy, u'`', "+", "\nab+\n+\ncd+"},
      {"unknown mode gives nothing", "a`b`c`d`e`f", 4, 2, u'`', "", ""},
  };
  for (const WrapCase& row : cases) {
    SCOPED_TRACE(row.name);
    // One wrapper serves all rows, so the join text of the row before must be replaced.
    wrapper.set_JoinText(engine::u16(row.join));
    const std::u16string result =
        wrapper.WrapWithSeparator(engine::u16(row.text), row.maxLineLength, row.separator, row.mode);
    EXPECT_EQ(engine::ToUtf8(result), row.expected);
  }
}

TEST_F(WordWrapperTest, NarrowCharactersCountAThirdInBalancedMode) {
  const std::u16string text = u"abc abc abc abc";
  EXPECT_EQ(engine::ToUtf8(wrapper.WrapWithSeparator(text, 2, u' ', WordWrapper::kModeBalanced)),
            "abc \nabc \nabc \nabc");
  // Three narrow characters now weigh 1, while the limit is still lifted to the plain word length,
  // 3. Two words and a join make 1 + 1 + 1 = 3 and fit; unweighted, two words need 7, so each
  // stood alone.
  wrapper.set_WeightNarrowCharacters(true);
  EXPECT_EQ(engine::ToUtf8(wrapper.WrapWithSeparator(text, 2, u' ', WordWrapper::kModeBalanced)), "abc abc \nabc abc");
}

TEST_F(WordWrapperTest, WrapUsesTheCurrentSeparator) {
  wrapper.set_JoinText(u"");
  wrapper.SetSeparator(u'`');
  EXPECT_EQ(wrapper.get_Separator(), u'`');
  EXPECT_EQ(wrapper.Wrap(u"a`b`c`d`e`f`g", 4, WordWrapper::kModeBalanced), u"abcd\nefg");
  EXPECT_EQ(wrapper.StripSeparators(u"a`b``c"), u"abc");
  std::u16string builder = u"`x`y";
  // This overload edits the string in place; a leading separator goes too.
  wrapper.StripSeparators(builder);
  EXPECT_EQ(builder, u"xy");
}

TEST_F(WordWrapperTest, WorkArraysGrowOnlyWhenTooSmall) {
  wrapper.set_JoinText(u"");
  std::u16string longText;
  for (int i = 0; i < 40; ++i) longText += i == 0 ? u"x" : u"`x";
  wrapper.WrapWithSeparator(longText, 5, u'`', WordWrapper::kModeBalanced);
  // A table of pairs for these 40 words would need 40 * 41 / 2 = 820 entries.
  const std::size_t grown = wrapper.WorkCapacity();
  EXPECT_EQ(grown, 41u);  // one entry per word and one more, not a triangle of word pairs
  // A shorter text afterwards reuses the arrays and still wraps correctly.
  EXPECT_EQ(wrapper.WrapWithSeparator(u"a`b`c`d`e`f`g", 4, u'`', WordWrapper::kModeBalanced), u"abcd\nefg");
  EXPECT_EQ(wrapper.WorkCapacity(), grown);
}

// The balanced layout as it was first built: every pair of words tabulated in two
// triangular arrays, every earlier line start tried for every line end. Quadratic, but
// plainly the stated rule; the wrapper must give its output to the character.
std::u16string QuadraticBalanced(const std::vector<std::u16string_view>& words, int maxLineLength,
                                 std::u16string_view join, bool weightNarrow) {
  // Marks a line that does not fit or a line end that cannot be reached. Real line costs are
  // capped one below it, so the two never mix.
  constexpr int kNoCost = INT_MAX;
  const std::size_t n = words.size();
  std::vector<int> lengths(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int length = static_cast<int>(words[i].size());
    int weighted = length;
    if (weightNarrow) {
      const int k = static_cast<int>(std::count_if(words[i].begin(), words[i].end(), WordWrapper::IsNarrow));
      // k narrow characters weigh k / 3, rounded up: a word of 5 with 4 narrow ones weighs 5 + 2 -
      // 4 = 3.
      weighted += static_cast<int>(std::ceil(k / 3.0)) - k;
    }
    lengths[i] = weighted;
    // The limit is lifted to the longest plain length, not the weighted one. A single word
    // therefore always fits on a line, even when the caller's limit is zero or negative.
    maxLineLength = std::max(maxLineLength, length);
  }
  const int joinLength = static_cast<int>(join.size());
  std::vector<int> slack(WordWrapper::TriangleSize(n));
  std::vector<int> cost(WordWrapper::TriangleSize(n));
  for (std::size_t i = 0; i < n; ++i) {
    slack[WordWrapper::TriangleIndex(i, i, n)] = maxLineLength - lengths[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      // Each further word takes its own width and one join from the room left. The join after the
      // last word of a line is not counted: "aaa bbb" at 8 leaves 8 - 3 = 5, then 5 - 3 - 1 = 1.
      slack[WordWrapper::TriangleIndex(i, j, n)] =
          slack[WordWrapper::TriangleIndex(i, j - 1, n)] - lengths[j] - joinLength;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i; j < n; ++j) {
      const int s = slack[WordWrapper::TriangleIndex(i, j, n)];
      int c;
      if (s < 0) {
        c = kNoCost;
      } else if (j == n - 1) {
        // The last line may be short at no cost. Seven single letters at 4 thus become 4 + 3 with
        // cost 0, where 3 + 4 would cost 1.
        c = 0;
      } else {
        // From a slack of 46341 the square no longer fits in an int, so it is computed in 64 bits
        // and capped; the line stays possible, merely dear.
        const long long square = static_cast<long long>(s) * s;
        c = square >= kNoCost ? kNoCost - 1 : static_cast<int>(square);
      }
      cost[WordWrapper::TriangleIndex(i, j, n)] = c;
    }
  }
  // minima[j] is the least cost of laying out the first j words, and breaks[j] is the first word
  // of their last line, counted from 1. Zero words cost 0, which starts the recurrence.
  std::vector<int> minima(n + 1, 0);
  std::vector<int> breaks(n + 1, 0);
  for (std::size_t j = 1; j <= n; ++j) {
    minima[j] = kNoCost;
    for (std::size_t i = 0; i < j; ++i) {
      const int lineCost = cost[WordWrapper::TriangleIndex(i, j - 1, n)];
      if (minima[i] == kNoCost || lineCost == kNoCost) continue;
      const long long total = static_cast<long long>(minima[i]) + lineCost;
      // The strict comparison keeps the earliest line start when costs are equal, and the wrapper
      // has to settle ties the same way to match. It also turns away totals of kNoCost or more, so
      // the narrowing to int loses nothing.
      if (total < minima[j]) {
        minima[j] = static_cast<int>(total);
        breaks[j] = static_cast<int>(i + 1);
      }
    }
  }
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  for (std::size_t end = n; end > 0;) {
    // The walk goes from the end to the front, so lines are collected last first and written out
    // in reverse. For seven letters at 4, breaks[7] = 5 gives the words 4 to 6, then breaks[4] = 1
    // gives 0 to 3.
    const std::size_t start = static_cast<std::size_t>(breaks[end]) - 1;
    lines.emplace_back(start, end);
    end = start;
  }
  std::u16string out;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    for (std::size_t w = it->first; w < it->second; ++w) {
      out += words[w];
      // The join follows the last word of a line as well, so inner lines keep it before their
      // newline; trimming happens only at the end of the whole text, and a join such as "+-" stops
      // it.
      out += join;
    }
    out += u"\n";
  }
  while (!out.empty() && engine::IsWhiteSpace(out.back())) out.pop_back();
  return out;
}

TEST_F(WordWrapperTest, BalancedLayoutMatchesTheQuadraticOneOnRandomTexts) {
  // The fixed seed repeats the same texts on each run, so a failing round can be found again by
  // its number.
  std::mt19937 rng(20261226);
  const std::u16string_view joins[] = {u"", u" ", u"+-"};
  // A space inside a word is not a separator here, since the words are handed over already split,
  // but the final trimming can still remove it.
  const char16_t letters[] = {u'a', u'Z', u' ', u'q', u'\u4e2d', u'\u3042', u'7', u'.'};
  auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  std::vector<std::u16string> storage;
  for (int round = 0; round < 3600; ++round) {
    // Short texts, long ones, texts full of empty units, and lines so long or texts so
    // ragged that the costs reach their cap.
    const int style = round % 6;
    const int count = style == 4 ? draw(300, 500) : style == 1 ? draw(1, 400) : draw(1, 40);
    // A roll of 0 makes an empty word: one in three for style 2, one in eleven otherwise.
    const int emptyOdds = style == 2 ? 2 : 10;
    storage.assign(static_cast<std::size_t>(count), std::u16string());
    for (auto& word : storage) {
      // Mostly short words, now and then an empty one or one longer than the line.
      const int roll = draw(0, emptyOdds);
      const int length = roll == 0 ? 0 : roll == 1 ? draw(0, 30) : draw(1, 6);
      for (int c = 0; c < length; ++c) word.push_back(letters[draw(0, 7)]);
    }
    int maxLineLength = draw(0, 3) == 0 ? draw(-2, 4) : draw(5, 60);
    // At most 40 words of up to 30 characters fit on one such line, so the whole text costs
    // nothing, while the shorter beginnings leave a slack near or past 46341 and reach the cap.
    if (style == 3) maxLineLength = draw(46000, 100000);
    if (style == 4) maxLineLength = draw(1500, 4000);
    // The views point into storage, which must stay unchanged until both layouts have run.
    const std::vector<std::u16string_view> words(storage.begin(), storage.end());
    const std::u16string_view join = joins[draw(0, 2)];
    const bool weightNarrow = draw(0, 1) == 1;
    wrapper.set_JoinText(join);
    wrapper.set_WeightNarrowCharacters(weightNarrow);
    const std::u16string expected = QuadraticBalanced(words, maxLineLength, join, weightNarrow);
    const std::u16string actual = wrapper.WrapBalanced(words, maxLineLength);
    if (actual != expected) {
      std::size_t at = 0;
      while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
      FAIL() << "round " << round << ": " << count << " words, max " << maxLineLength << ", join '"
             << engine::ToUtf8(join) << "', narrow " << weightNarrow << "; first difference at character " << at
             << "\n  expected: " << engine::ToUtf8(expected.substr(at, 40))
             << "\n  actual:   " << engine::ToUtf8(actual.substr(at, 40));
    }
  }
}

// A text of over a million units, wider than 64-bit cross products of its widths allow:
// the layout still fills every line.
TEST_F(WordWrapperTest, AVeryLongTextStillFillsEveryLine) {
  wrapper.set_JoinText(u"");
  const std::size_t pairs = 600000;
  std::u16string units;
  // The string is completed before any view is taken, because growing it could move its buffer and
  // leave views dangling.
  for (std::size_t i = 0; i < pairs; ++i) units += u"abb";
  std::vector<std::u16string_view> words;
  for (std::size_t i = 0; i < pairs; ++i) {
    words.push_back(std::u16string_view(units).substr(3 * i, 1));
    // Each group of three gives the words "a" and "bb", which together fill a line of 3 exactly. A
    // single break in the wrong place would leave slack and cost something.
    words.push_back(std::u16string_view(units).substr(3 * i + 1, 2));
  }
  const std::u16string result = wrapper.WrapBalanced(words, 3);
  // Each line takes three letters and a newline, and the last newline is trimmed: 600000 * 4 - 1 =
  // 2399999.
  ASSERT_EQ(result.size(), pairs * 4 - 1);
  for (std::size_t i = 0; i < pairs; ++i) {
    // FAIL leaves the test at the first bad line, which avoids hundreds of thousands of messages.
    if (result.compare(4 * i, 3, u"abb") != 0) FAIL() << "line " << i << " is not full";
  }
}

// Row i holds the pairs from (i, i) to (i, n - 1), so each row is one shorter than the one before.
// With n = 3, row 1 starts at 3 and row 2 at 3 + 2 = 5, and the size is 3 + 2 + 1 = 6.
TEST(WordWrapperTriangle, IndexesRowByRow) {
  // n = 3: (0,0) (0,1) (0,2) (1,1) (1,2) (2,2)
  EXPECT_EQ(WordWrapper::TriangleIndex(0, 0, 3), 0u);
  EXPECT_EQ(WordWrapper::TriangleIndex(0, 2, 3), 2u);
  EXPECT_EQ(WordWrapper::TriangleIndex(1, 1, 3), 3u);
  EXPECT_EQ(WordWrapper::TriangleIndex(2, 2, 3), 5u);
  EXPECT_EQ(WordWrapper::TriangleSize(3), 6u);
}

}  // namespace
