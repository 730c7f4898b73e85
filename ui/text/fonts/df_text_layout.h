#pragma once
// Layout steps both text renderers share: the vertex estimate of a token list and the
// line breaking over measured tokens.
#include "engine/math/mathf.h"
#include "ui/text/markup/df_markup_token.h"

// Vertices a render of the tokens may add: per character of a word 4 (8 with a shadow),
// 4 more with an outline; 4 per start tag.
int dfEstimateTextVertices(const dfMarkupTokenList& tokens, bool shadow, bool outline);

// Breaks measured tokens into lines. `widthOf(token)` is a token's width as the line
// counts it; `full(lineCount)` says the height limit is reached, after which every
// remaining token goes into one last line; `addLine(start, end)` receives each line's
// first and last token index. With word wrap a line breaks at its last white-space token
// (not its first) before a word or sprite that would reach `maxWidth`; that white-space
// token belongs to no line. A line feed ends its line and belongs to it.
template <class WidthOf, class Full, class AddLine, class IsSprite>
void dfBreakLines(const dfMarkupTokenList& tokens, bool wordWrap, float maxWidth, WidthOf widthOf, Full full,
                  AddLine addLine, IsSprite isSprite) {
  const int count = tokens.Count();
  int lineCount = 0;
  int lineStart = 0;
  int breakPoint = 0;
  int lineWidth = 0;
  int j = 0;
  while (j < count && !full(lineCount)) {
    dfMarkupToken& token = *tokens[j];
    const dfMarkupTokenType type = token.get_TokenType();
    if (type == dfMarkupTokenType::Newline) {
      addLine(lineStart, j);
      ++lineCount;
      lineStart = breakPoint = j = j + 1;
      lineWidth = 0;
      continue;
    }
    const int w = widthOf(token);
    const bool breakable = type == dfMarkupTokenType::Text || (type == dfMarkupTokenType::StartTag && isSprite(token));
    if (wordWrap && breakPoint > lineStart && breakable && maxWidth <= static_cast<float>(lineWidth + w)) {
      addLine(lineStart, breakPoint - 1);
      ++lineCount;
      lineStart = breakPoint = j = breakPoint + 1;
      lineWidth = 0;
      continue;
    }
    if (type == dfMarkupTokenType::Whitespace) breakPoint = j;
    lineWidth += w;
    ++j;
  }
  if (lineStart < count) addLine(lineStart, count - 1);
}
