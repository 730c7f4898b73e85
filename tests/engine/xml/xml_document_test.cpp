/*
 * Checks which texts the XML loader accepts and where it places the error in those it refuses.
 * Accepted documents must load without an exception, and refused ones must raise XmlException with
 * the expected line. A last case feeds extreme nesting, which has to end in the same exception.
 */
#include "engine/xml/xml_document.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XmlDocument, AcceptsWellFormedDocuments) {
  const std::u16string cases[] = {
      u"<a/>",
      u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root a='1' b=\"x &amp; y\"><c>text &lt; &#65; &#x42;</c></root>",
      u"<!-- note --><!DOCTYPE r [<!ENTITY x \"y\">]><r><![CDATA[<not> & markup]]><?pi data?></r>\n<!-- after -->",
      u"\xFEFF<r>\n  <s />\n</r>\n",
  };
  for (const std::u16string& text : cases) {
    // Narrowing each UTF-16 unit to a char only serves the failure label; the byte order mark does
    // not survive it.
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    engine::XmlDocument document;
    EXPECT_NO_THROW(document.LoadXml(text));
  }
  engine::XmlDocument document;
  document.LoadXml(u"<journal><day/></journal>");
  EXPECT_EQ(document.rootName(), u"journal");
}

TEST(XmlDocument, RejectsMalformedTextWithItsPlace) {
  struct Case {
    const char* name;
    std::u16string text;
    // Counted from 1: in "<a>\n</b>" the wrong end tag follows the break, so 2 is expected.
    int line;
  };
  const Case cases[] = {
      {"empty", u"", 1},
      {"plain text", u"hello", 1},
      {"unclosed", u"<a><b></b>", 1},
      {"mismatched end", u"<a>\n</b>", 2},
      {"two roots", u"<a/><b/>", 1},
      {"bare ampersand", u"<a>x & y</a>", 1},
      {"unknown entity", u"<a>&nbsp;</a>", 1},
      {"duplicate attribute", u"<a x='1' x='2'/>", 1},
      {"unquoted attribute", u"<a x=1/>", 1},
      {"angle in attribute", u"<a x='<'/>", 1},
      {"double dash in comment", u"<a><!-- a -- b --></a>", 1},
      {"late declaration", u"<a/>\n<?xml version='1.0'?>", 2},
      {"zero character reference", u"<a>&#0;</a>", 1},
      {"unterminated cdata", u"<a><![CDATA[x</a>", 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    engine::XmlDocument document;
    try {
      document.LoadXml(row.text);
      // Records the failure without leaving the loop, so the remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const engine::XmlException& error) {
      EXPECT_EQ(error.LineNumber(), row.line) << error.what();
      EXPECT_GE(error.LinePosition(), 1);
    }
  }
}

TEST(XmlDocument, DeepNestingFailsInsteadOfExhaustingTheStack) {
  std::u16string text;
  // A parser that recurses once per element would go 100000 levels deep here.
  for (int i = 0; i < 100000; ++i) text += u"<a>";
  engine::XmlDocument document;
  EXPECT_THROW(document.LoadXml(text), engine::XmlException);
}

}  // namespace
