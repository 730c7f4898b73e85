#pragma once
// dfMarkupStyle: the text style that flows down the markup tree by copy (a tag changes its
// copy and hands it to its children), and the parsers that turn attribute texts into style
// values. The colour parser also serves the colour tags of plain label text. No parser
// fails: bad input falls back as each one documents.
#include <string_view>

#include "engine/math/color.h"
#include "engine/render/font.h"

class dfAtlas;
class dfDynamicFont;
class dfRichTextLabel;

enum class dfMarkupTextDecoration : int { None = 0, Underline = 1, Overline = 2, LineThrough = 3 };
enum class dfMarkupTextAlign : int { Left = 0, Right = 1, Center = 2, Justify = 3 };
enum class dfMarkupVerticalAlign : int { Baseline = 0, Top = 1, Middle = 2, Bottom = 3 };

struct dfMarkupStyle {
  dfRichTextLabel* Host = nullptr;
  dfAtlas* Atlas = nullptr;
  dfDynamicFont* Font = nullptr;
  int FontSize = 0;
  engine::FontStyle FontStyle = engine::FontStyle::Normal;
  dfMarkupTextDecoration TextDecoration = dfMarkupTextDecoration::None;
  dfMarkupTextAlign TextAlign = dfMarkupTextAlign::Left;
  dfMarkupVerticalAlign VerticalAlign = dfMarkupVerticalAlign::Baseline;
  engine::Color Color{};
  // Alpha 0 means no background.
  engine::Color BackgroundColor{};
  // Replaces the alpha of every colour markup sets.
  float Opacity = 0.0f;
  bool PreserveWhitespace = false;
  bool NoWrap = false;
  // Explicit line height in pixels; 0 means the font size.
  int lineHeight = 0;

  dfMarkupStyle() = default;
  // White text, opacity 1, no background, no decoration, left and baseline aligned.
  dfMarkupStyle(dfDynamicFont* font, int fontSize, engine::FontStyle fontStyle);

  // The explicit line height when it is larger than the font size, else the font size.
  int get_LineHeight() const;
  void set_LineHeight(int value) { lineHeight = value; }

  static dfMarkupTextDecoration ParseTextDecoration(std::u16string_view text);
  static dfMarkupTextAlign ParseTextAlignment(std::u16string_view text);
  static dfMarkupVerticalAlign ParseVerticalAlignment(std::u16string_view text);
  // Adds bold or italic to `current`; "normal" clears both; anything else keeps `current`.
  static engine::FontStyle ParseFontStyle(std::u16string_view text, engine::FontStyle current);
  // "50%" of the base, "12px", "12"; anything else gives the base.
  static int ParseSize(std::u16string_view text, int baseValue);
  // "#rrggbb" (higher bits ignored; malformed gives red) or one of the nineteen names in
  // any case (unknown gives `defaultColor`).
  static engine::Color ParseColor(std::u16string_view text, engine::Color defaultColor);
};
