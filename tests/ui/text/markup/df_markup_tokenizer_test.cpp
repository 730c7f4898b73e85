/*
 * Runs strings through the markup and the plain text tokenizer and compares the tokens with tables
 * of expected ones. Describe copies what a token list holds into plain values and then releases
 * the list, so the comparisons do not touch pooled objects. The later tests work on the tokens
 * directly, for bounds, matching and their return to the pool. Pools are shared between tests, so
 * pool counts are compared with one taken earlier, not with fixed numbers.
 */
#include "ui/text/markup/df_markup_tokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/utf16.h"
#include "ui/core/df_exceptions.h"

namespace {

using engine::u16;
using T = dfMarkupTokenType;

// One token as the tests write it: kind, covered text and the value of each attribute.
struct Tok {
  T type;
  std::string text;
  // The default lets a row leave out the attributes of a token that has none.
  std::vector<std::string> attributes = {};
  // Compares kind, text and attributes, the attributes in order.
  friend bool operator==(const Tok&, const Tok&) = default;
};

// googletest prints a failed comparison through this operator, which it finds because it shares a
// namespace with Tok. A tag shows as its kind's number, then 'color'[red].
std::ostream& operator<<(std::ostream& out, const Tok& t) {
  out << static_cast<int>(t.type) << ":'" << t.text << "'";
  for (const auto& a : t.attributes) out << "[" << a << "]";
  return out;
}

// Takes over the list: it is released before returning, so the caller must not use it or its
// tokens afterwards.
std::vector<Tok> Describe(dfMarkupTokenList* list) {
  std::vector<Tok> result;
  for (dfMarkupToken* token : *list) {
    Tok t{token->get_TokenType(), engine::ToUtf8(token->get_Value())};
    for (int i = 0; i < token->get_AttributeCount(); ++i) {
      dfMarkupTokenAttribute* attribute = token->GetAttribute(i);
      // Compares pointers: a tag's value has no separate name, so one token serves as both key and
      // value.
      EXPECT_EQ(attribute->Key, attribute->Value);
      t.attributes.push_back(engine::ToUtf8(attribute->Value->get_Value()));
    }
    result.push_back(t);
  }
  // Has to come after the loop, because releasing the list also releases the tokens being read.
  list->Release();
  return result;
}

std::vector<Tok> Markup(const std::u16string& text) { return Describe(dfMarkupTokenizer::Tokenize(text)); }
std::vector<Tok> Plain(const std::u16string& text) { return Describe(dfPlainTextTokenizer::Tokenize(text)); }

TEST(dfMarkupTokenizer, SplitsTextAsTheTagRulesSay) {
  struct Row {
    const char* name;
    std::u16string text;
    std::vector<Tok> tokens;
  };
  // Several rows follow from a value's first character being taken without a look at it. In [color
  // ]x] the first bracket therefore belongs to the value and the second one ends the tag. After an
  // opening quote, a second quote straight away is likewise value text, and with no further quote
  // the value runs to the end. Names are compared on at most four letters: colox passes as color,
  // while cool fails at its third letter and the whole tag falls back to words.
  const Row rows[] = {
      {"empty text", u"", {}},
      {"carriage return gives no token", u"a b\r\nc",
       {{T::Text, "a"}, {T::Whitespace, " "}, {T::Text, "b"}, {T::Newline, "\n"}, {T::Text, "c"}}},
      {"two line feeds and blanks after them", u"a\n\n  b",
       {{T::Text, "a"}, {T::Newline, "\n"}, {T::Newline, "\n"}, {T::Whitespace, "  "}, {T::Text, "b"}}},
      {"colour tag", u"[color red]x[/color]",
       {{T::StartTag, "color", {"red"}}, {T::Text, "x"}, {T::EndTag, "color"}}},
      {"quoted value", u"[color \"a b\"]x", {{T::StartTag, "color", {"a b"}}, {T::Text, "x"}}},
      {"unterminated quote runs to the end", u"[color \"a b", {{T::StartTag, "color", {"a b"}}}},
      {"empty quotes swallow the rest", u"[color \"\"]x", {{T::StartTag, "color", {"\"]x"}}}},
      {"quote as the last character gives an empty value", u"[color \"", {{T::StartTag, "color", {""}}}},
      {"blanks belong to the value", u"[color light blue]", {{T::StartTag, "color", {"light blue"}}}},
      {"value without a blank keeps every character", u"[color=red]", {{T::StartTag, "color", {"=red"}}}},
      {"short name is a prefix", u"[c red]", {{T::StartTag, "c", {"red"}}}},
      {"last letter never compared", u"[colox red]", {{T::StartTag, "colox", {"red"}}}},
      {"longer name compared on four letters", u"[colour red]", {{T::StartTag, "colour", {"red"}}}},
      {"sprite tag", u"[sprite heart]", {{T::StartTag, "sprite", {"heart"}}}},
      {"tag name in any case", u"[COLOR red]", {{T::StartTag, "COLOR", {"red"}}}},
      {"mismatch is ordinary words", u"[cool red]", {{T::Text, "[cool"}, {T::Whitespace, " "}, {T::Text, "red]"}}},
      {"blank after the bracket", u"[ color]", {{T::Text, "["}, {T::Whitespace, " "}, {T::Text, "color]"}}},
      {"digit after the bracket", u"[1 x]", {{T::Text, "[1"}, {T::Whitespace, " "}, {T::Text, "x]"}}},
      {"a tag ends a word", u"word[color red]", {{T::Text, "word"}, {T::StartTag, "color", {"red"}}}},
      {"bracket as first value character", u"[color ]x]", {{T::StartTag, "color", {"]x"}}}},
      {"end tag leaves the rest as text", u"[/color ]",
       {{T::EndTag, "color"}, {T::Whitespace, " "}, {T::Text, "]"}}},
      {"tag without value", u"[color]x", {{T::StartTag, "color"}, {T::Text, "x"}}},
      {"tag cut off at the end", u"[col", {{T::StartTag, "col"}}},
  };
  for (const Row& row : rows) {
    // Names the row in a failure message, as the loop gives all rows the same source line.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Markup(row.text), row.tokens);
  }
}

TEST(dfPlainTextTokenizer, KnowsNoTags) {
  struct Row {
    const char* name;
    std::u16string text;
    std::vector<Tok> tokens;
  };
  // A run of blanks or tabs makes a single token, whereas each line feed makes its own. A carriage
  // return makes none, yet does not end up in the word before it.
  const Row rows[] = {
      {"empty text", u"", {}},
      {"brackets are word characters", u"[color red]", {{T::Text, "[color"}, {T::Whitespace, " "}, {T::Text, "red]"}}},
      {"carriage return and line feed", u"a b\r\nc",
       {{T::Text, "a"}, {T::Whitespace, " "}, {T::Text, "b"}, {T::Newline, "\n"}, {T::Text, "c"}}},
      {"tab is white space", u"a\t\tb", {{T::Text, "a"}, {T::Whitespace, "\t\t"}, {T::Text, "b"}}},
      {"leading blanks and two line feeds", u"  a\n\n", {{T::Whitespace, "  "}, {T::Text, "a"}, {T::Newline, "\n"}, {T::Newline, "\n"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Plain(row.text), row.tokens);
  }
}

TEST(dfMarkupToken, MatchesIgnoresCaseAndChecksLength) {
  const std::u16string text = u"CoLoR";
  // The end offset is inclusive, so 0 to 4 covers the five characters.
  dfMarkupToken* token = dfMarkupToken::Obtain(text, T::Text, 0, 4);
  EXPECT_TRUE(token->Matches(u"color"));
  EXPECT_FALSE(token->Matches(u"colo"));
  EXPECT_FALSE(token->Matches(u"colors"));
  EXPECT_EQ((*token)[1], u'o');
  // Valid indexes run from 0 to 4; 5 is the first one past the end.
  EXPECT_THROW((*token)[5], IndexOutOfRangeException);
  EXPECT_THROW((*token)[-1], IndexOutOfRangeException);
  EXPECT_THROW(token->GetAttribute(0), IndexOutOfRangeException);
  token->Release();
}

TEST(dfMarkupToken, EndOffsetIsClampedToTheText) {
  const std::u16string text = u"abc";
  // The last index of the text is 2, so an end of 10 becomes 2 and the token covers two
  // characters.
  dfMarkupToken* token = dfMarkupToken::Obtain(text, T::Text, 1, 10);
  EXPECT_EQ(token->get_EndOffset(), 2);
  EXPECT_EQ(token->get_Value(), u"bc");
  token->Release();
}

TEST(dfMarkupToken, ReleasingTwiceOrThroughASharedAttributePoolsOnce) {
  const std::u16string text = u"[color red]x";
  const int tokensBefore = dfMarkupToken::PoolCount();
  dfMarkupTokenList* list = dfMarkupTokenizer::Tokenize(text);
  // Counted before the release. The list holds the tag and the x, so with "red" this makes 3.
  const int made = list->Count() + 1;  // the attribute's value token is not in the list
  // Kept beyond the list's release on purpose, to look at the state of a token that is back in the
  // pool.
  dfMarkupToken* tag = (*list)[0];
  list->Release();
  EXPECT_FALSE(tag->inUse());
  tag->Release();  // already released: nothing happens
  // Not an exact count: the tokens may have been taken from the pool or newly made.
  EXPECT_GE(dfMarkupToken::PoolCount(), tokensBefore);
  // Every token went back exactly once: obtaining them all again reuses without duplicates.
  std::vector<dfMarkupToken*> again;
  // Read before the loop, since obtaining tokens drains the pool. Asking for more than the pool
  // holds empties it, so a token that had been put in twice would be handed out twice.
  const int n = dfMarkupToken::PoolCount() + made;
  for (int i = 0; i < n; ++i) again.push_back(dfMarkupToken::Obtain(text, T::Text, 0, 0));
  // Sorting the pointers brings equal ones together, where adjacent_find can see them.
  std::sort(again.begin(), again.end());
  EXPECT_EQ(std::adjacent_find(again.begin(), again.end()), again.end());
  for (dfMarkupToken* t : again) t->Release();
}

TEST(dfMarkupToken, TokenizerReturnsToItsPool) {
  // This first run makes sure that the pool holds a tokenizer. The second run should borrow one
  // and give it back; if it kept it, the count would be one lower.
  dfMarkupTokenizer::Tokenize(u"a")->Release();
  const int pooled = dfMarkupTokenizer::PoolCount();
  dfMarkupTokenizer::Tokenize(u"[color red]b")->Release();
  EXPECT_EQ(dfMarkupTokenizer::PoolCount(), pooled);
}

}  // namespace
