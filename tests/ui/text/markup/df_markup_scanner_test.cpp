/*
 * Checks the markup scanner on the level of characters, before any tree exists: finding tags in a
 * text, reading the attributes of a tag and reading style declarations. The scanner is pulled step
 * by step, each call filling a match or a pair and returning false when nothing more is found. The
 * tests run these loops to the end and write the finds as plain strings for the tables to compare.
 * The last test puts a time limit on long inputs that contain no complete tag.
 */
#include "ui/text/markup/df_markup_scanner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/text/utf16.h"
#include "support/cat.h"

namespace {

// Every tag of a text as "name|attributes|flags" (flags: e end tag, s self-closing), with
// the text between tags as "[text]".
std::vector<std::string> Scan(std::u16string_view text) {
  std::vector<std::string> out;
  dfMarkupScanner scanner(text);
  dfMarkupTagMatch match;
  // End of the previous match; what lies between it and the next match is plain text.
  std::size_t last = 0;
  while (scanner.NextTag(match)) {
    // Neighbouring tags leave no gap, so no empty "[]" is written between them.
    if (match.start > last) out.push_back(test_support::Cat("[", engine::ToUtf8(text.substr(last, match.start - last))) + "]");
    std::string flags = std::string(match.isEndTag ? "e" : "") + (match.isSelfClosing ? "s" : "");
    out.push_back(engine::ToUtf8(match.name) + "|" + engine::ToUtf8(match.attributes) + "|" + flags);
    // In "<p>a</p>" the first match starts at 0 with length 3, so last becomes 3. The next one
    // starts at 4, and the gap is "a".
    last = match.start + match.length;
  }
  // Text after the last tag, or the whole text when no tag was found.
  if (last < text.size()) out.push_back(test_support::Cat("[", engine::ToUtf8(text.substr(last))) + "]");
  return out;
}

// The scanner keeps the case of a name and the blanks around the attributes. A slash before the
// closing '>' is reported as a flag and is not part of the attributes.
TEST(dfMarkupScanner, FindsTagsAsTheGrammarSays) {
  const struct {
    std::u16string text;
    std::vector<std::string> parts;
  } rows[] = {
      {u"plain", {"[plain]"}},
      {u"<p>a</p>", {"p||", "[a]", "p||e"}},
      {u"<H1>x</H1 >", {"H1||", "[x]", "H1||e"}},
      {u"<br/>", {"br||s"}},
      {u"<img src=\"a.png\" />", {"img| src=\"a.png\" |s"}},
      {u"<font color='red'>", {"font| color='red'|"}},
      {u"<a href=\"x>y\">", {"a| href=\"x>y\"|"}},           // '>' inside quotes
      {u"<a title='<b>'>t", {"a| title='<b>'|", "[t]"}},    // '<' inside quotes
      {u"a < b", {"[a < b]"}},
      {u"<3 and <>", {"[<3 and <>]"}},
      {u"</ p></p x>", {"[</ p></p x>]"}},
      {u"<p!>", {"[<p!>]"}},
      {u"<p", {"[<p]"}},
      {u"<p class=\"open>", {"[<p class=\"open>]"}},           // an unclosed quote
      {u"<p <b>", {"[<p ]", "b||"}},                          // '<' outside quotes: try again there
      {u"<span style=\"color: red\">", {"span| style=\"color: red\"|"}},
      {u"<x-y:z.1>", {"x-y:z.1||"}},
      {u"<\u00fc>", {"[<\u00fc>]"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.text));
    EXPECT_EQ(Scan(row.text), row.parts);
  }
}

// NextAttribute is static, so progress is kept in position, which must start at 0 and be passed
// back unchanged. Values still carry their quotes.
std::vector<std::string> Attributes(std::u16string_view text) {
  std::vector<std::string> out;
  std::size_t position = 0;
  dfMarkupScannedPair pair;
  while (dfMarkupScanner::NextAttribute(text, position, pair)) {
    out.push_back(engine::ToUtf8(pair.key) + "=" + engine::ToUtf8(pair.value));
  }
  return out;
}

TEST(dfMarkupScanner, ReadsQuotedAttributes) {
  const struct {
    std::u16string text;
    std::vector<std::string> pairs;
  } rows[] = {
      {u" a=\"1\" b='2'", {"a=\"1\"", "b='2'"}},
      {u" COLOR = \"Red\"", {"COLOR=\"Red\""}},
      {u" a=1 b=\"2\"", {"b=\"2\""}},                    // unquoted values are skipped
      {u" flag c=\"3\"", {"c=\"3\""}},                    // so are names without a value
      {u" t=\"x d='no'\" e=\"\"", {"t=\"x d='no'\"", "e=\"\""}},
      {u" 'stray q=\"1\"' r=\"2\"", {"r=\"2\""}},         // a stray quoted run is skipped whole
      {u" a=\"unclosed", {}},
      {u"", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.text));
    EXPECT_EQ(Attributes(row.text), row.pairs);
  }
}

// The first colon ends the key, so "url:a:b" gives url and a:b. Declarations with no colon, an
// empty key or a blank inside the key are skipped, and reading goes on after the next semicolon:
// "bad key:1;:2;ok:3" leaves only ok.
TEST(dfMarkupScanner, ReadsStyleDeclarations) {
  const struct {
    std::u16string text;
    std::vector<std::string> pairs;
  } rows[] = {
      {u"color:red", {"color=red"}},
      {u" color : red ; font-size:12px;", {"color=red", "font-size=12px"}},
      {u"color:", {"color="}},                            // empty values are kept
      {u"nocolon;a:b", {"a=b"}},
      {u"bad key:1;:2;ok:3", {"ok=3"}},
      {u"url:a:b", {"url=a:b"}},
      {u";;", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.text));
    std::vector<std::string> out;
    std::size_t position = 0;
    dfMarkupScannedPair pair;
    while (dfMarkupScanner::NextStyleDeclaration(row.text, position, pair)) {
      out.push_back(engine::ToUtf8(pair.key) + "=" + engine::ToUtf8(pair.value));
    }
    EXPECT_EQ(out, row.pairs);
  }
}

// An empty text does not count as white space. The run of four blanks after the first letter, tab
// and line end included, collapses to one space.
TEST(dfMarkupScanner, WhiteSpaceRules) {
  EXPECT_TRUE(dfMarkupScanner::IsWhitespace(u" \t\n\u3000"));
  EXPECT_FALSE(dfMarkupScanner::IsWhitespace(u""));
  EXPECT_FALSE(dfMarkupScanner::IsWhitespace(u" a "));
  EXPECT_EQ(dfMarkupScanner::CollapseWhitespace(u"a \t\n b  c"), u"a b c");
}

// Inputs that make a naive scanner walk the rest of the text from every '<'.
TEST(dfMarkupScanner, StaysLinearOnHostileInput) {
  const struct {
    const char* name;
    std::u16string unit;
  } rows[] = {{"alternating quotes", u"<a '"}, {"one huge tag", u"x"}, {"open tags", u"<a "}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // This row opens one quoted value that never closes, so everything appended after it lies
    // inside the quotes.
    std::u16string text = std::string_view(row.name) == "one huge tag" ? u"<p title=\"" : u"";
    while (text.size() < 400000) text += row.unit;
    // The clock starts after the text is built, so only scanning is timed.
    const auto start = std::chrono::steady_clock::now();
    dfMarkupScanner scanner(text);
    dfMarkupTagMatch match;
    int tags = 0;
    while (scanner.NextTag(match)) ++tags;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // None of the inputs contains a '>', so no tag can be complete.
    EXPECT_EQ(tags, 0);
    EXPECT_LT(seconds, 2.0);  // quadratic would be minutes
  }
}

}  // namespace
