#include "framework/word_wrapper.h"

#include <gtest/gtest.h>

#include <string>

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

// A fresh wrapper per test: the shared one keeps its join text between uses.
class WordWrapperTest : public testing::Test {
 protected:
  WordWrapper wrapper;
};

TEST_F(WordWrapperTest, WrapsByTheTable) {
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
  wrapper.StripSeparators(builder);
  EXPECT_EQ(builder, u"xy");
}

TEST_F(WordWrapperTest, WorkArraysGrowOnlyWhenTooSmall) {
  wrapper.set_JoinText(u"");
  std::u16string longText;
  for (int i = 0; i < 40; ++i) longText += i == 0 ? u"x" : u"`x";
  wrapper.WrapWithSeparator(longText, 5, u'`', WordWrapper::kModeBalanced);
  const std::size_t grown = wrapper.WorkCapacity();
  EXPECT_EQ(grown, WordWrapper::TriangleSize(40));
  // A shorter text afterwards reuses the arrays and still wraps correctly.
  EXPECT_EQ(wrapper.WrapWithSeparator(u"a`b`c`d`e`f`g", 4, u'`', WordWrapper::kModeBalanced), u"abcd\nefg");
  EXPECT_EQ(wrapper.WorkCapacity(), grown);
}

TEST(WordWrapperTriangle, IndexesRowByRow) {
  // n = 3: (0,0) (0,1) (0,2) (1,1) (1,2) (2,2)
  EXPECT_EQ(WordWrapper::TriangleIndex(0, 0, 3), 0u);
  EXPECT_EQ(WordWrapper::TriangleIndex(0, 2, 3), 2u);
  EXPECT_EQ(WordWrapper::TriangleIndex(1, 1, 3), 3u);
  EXPECT_EQ(WordWrapper::TriangleIndex(2, 2, 3), 5u);
  EXPECT_EQ(WordWrapper::TriangleSize(3), 6u);
}

}  // namespace
