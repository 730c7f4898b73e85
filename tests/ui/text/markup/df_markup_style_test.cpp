/*
 * Checks how style values are read from markup text and what they fall back on. The parse
 * functions are static and report no errors: text they cannot read gives the base size, a colour
 * or a default keyword value, and the rows pin down which. A style object is built only to check
 * its line height and its defaults.
 */
#include "ui/text/markup/df_markup_style.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/utf16.h"

namespace {

using engine::Color;
using engine::u16;

// Percentages are taken of the base, so 150% of 10 is 15. Text that is not a whole number, or is
// too large for an int, gives the base unchanged, while a negative number is accepted.
TEST(dfMarkupStyle, ParsesSizes) {
  const struct {
    const char* text;
    int base;
    int size;
  } rows[] = {
      {"50%", 16, 8},   {"150%", 10, 15}, {"%", 16, 16},    {"12", 16, 12},     {"12px", 16, 12},
      {" 12 ", 16, 12}, {"-5", 16, -5},   {"12.5", 16, 16}, {"large", 16, 16},  {"", 16, 16},
      {"50%%", 16, 8},  {"x%", 16, 16},   {"px", 16, 16},   {"99999999999", 16, 16},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(dfMarkupStyle::ParseSize(u16(row.text), row.base), row.size);
  }
}

// Text after '#' never leads to the fallback: digits that cannot be read give red. Seven digits
// are accepted and the lowest six count, so #1234567 gives 23, 45 and 67 in hexadecimal. Nine
// digits no longer fit in 32 bits and give red too. Only an unknown name returns the fallback.
TEST(dfMarkupStyle, ParsesColours) {
  // Unlike any colour expected from a readable row, so it cannot be mistaken for a parsed one.
  const Color fallback(0.1f, 0.2f, 0.3f, 0.4f);
  const struct {
    const char* text;
    Color color;
  } rows[] = {
      {"#FF0000", {1, 0, 0, 1}},
      {"#ff0000", {1, 0, 0, 1}},
      {"#1234567", {0x23 / 255.0f, 0x45 / 255.0f, 0x67 / 255.0f, 1}},
      {"#xyz", {1, 0, 0, 1}},
      {"#", {1, 0, 0, 1}},
      {"#123456789", {1, 0, 0, 1}},
      {"Aqua", {0, 1, 1, 1}},
      {"AQUA", {0, 1, 1, 1}},
      {"nothing", fallback},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_TRUE(dfMarkupStyle::ParseColor(u16(row.text), fallback).Equals(row.color));
  }
}

TEST(dfMarkupStyle, KnowsTheNineteenNamedColours) {
  // About 0.502, which is not quite the 0.5 that gray uses.
  const float h = 128.0f / 255.0f;
  const struct {
    const char* name;
    Color color;
  } rows[] = {
      {"aqua", {0, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
      {"blue", {0, 0, 1, 1}},         {"cyan", {0, 1, 1, 1}},
      {"fuchsia", {1, 0, 1, 1}},      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"green", {0, 1, 0, 1}},        {"lime", {0, 1, 0, 1}},
      {"magenta", {1, 0, 1, 1}},      {"maroon", {h, 0, 0, 1}},
      {"navy", {0, 0, h, 1}},         {"olive", {h, h, 0, 1}},
      {"orange", {1, 165.0f / 255.0f, 0, 1}}, {"purple", {h, 0, h, 1}},
      {"red", {1, 0, 0, 1}},          {"silver", {192.0f / 255, 192.0f / 255, 192.0f / 255, 1}},
      {"teal", {0, h, h, 1}},         {"white", {1, 1, 1, 1}},
      {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Every named colour has alpha 1, so a name missing from the table would return the
    // transparent fallback and fail.
    EXPECT_TRUE(dfMarkupStyle::ParseColor(u16(row.name), Color::clear).Equals(row.color));
  }
}

TEST(dfMarkupStyle, LineHeightIsNeverBelowTheFontSize) {
  dfMarkupStyle style(nullptr, 16, engine::FontStyle::Normal);
  // With no line height set, the font size is used.
  EXPECT_EQ(style.get_LineHeight(), 16);
  style.set_LineHeight(10);
  // The getter gives the larger of the two values: 10 reads as 16, while 24 below is kept.
  EXPECT_EQ(style.get_LineHeight(), 16);
  style.set_LineHeight(24);
  EXPECT_EQ(style.get_LineHeight(), 24);
  EXPECT_TRUE(style.Color.Equals(Color::white));
  EXPECT_EQ(style.Opacity, 1.0f);
  EXPECT_EQ(style.VerticalAlign, dfMarkupVerticalAlign::Baseline);
}

TEST(dfMarkupStyle, ParsesKeywords) {
  using S = engine::FontStyle;
  // The second argument is the style already in force. Bold is added to it, so bold on italic
  // gives both, while normal clears everything.
  EXPECT_EQ(dfMarkupStyle::ParseFontStyle(u"bold", S::BoldAndItalic), S::BoldAndItalic);
  EXPECT_EQ(dfMarkupStyle::ParseFontStyle(u"bold", S::Italic), S::BoldAndItalic);
  EXPECT_EQ(dfMarkupStyle::ParseFontStyle(u"italic", S::Normal), S::Italic);
  EXPECT_EQ(dfMarkupStyle::ParseFontStyle(u"normal", S::BoldAndItalic), S::Normal);
  EXPECT_EQ(dfMarkupStyle::ParseFontStyle(u"Bold", S::Normal), S::Normal);  // keywords are case-sensitive
  EXPECT_EQ(dfMarkupStyle::ParseVerticalAlignment(u"center"), dfMarkupVerticalAlign::Middle);
  EXPECT_EQ(dfMarkupStyle::ParseVerticalAlignment(u"middle"), dfMarkupVerticalAlign::Middle);
  // An unknown keyword gives the default and no error.
  EXPECT_EQ(dfMarkupStyle::ParseVerticalAlignment(u"up"), dfMarkupVerticalAlign::Baseline);
  EXPECT_EQ(dfMarkupStyle::ParseTextAlignment(u"right"), dfMarkupTextAlign::Right);
  EXPECT_EQ(dfMarkupStyle::ParseTextAlignment(u"center"), dfMarkupTextAlign::Center);
  EXPECT_EQ(dfMarkupStyle::ParseTextAlignment(u"justify"), dfMarkupTextAlign::Justify);
  // The word middle belongs to vertical alignment only; for text it is unknown and gives Left.
  EXPECT_EQ(dfMarkupStyle::ParseTextAlignment(u"middle"), dfMarkupTextAlign::Left);
  EXPECT_EQ(dfMarkupStyle::ParseTextDecoration(u"line-through"), dfMarkupTextDecoration::LineThrough);
  EXPECT_EQ(dfMarkupStyle::ParseTextDecoration(u"blink"), dfMarkupTextDecoration::None);
}

}  // namespace
