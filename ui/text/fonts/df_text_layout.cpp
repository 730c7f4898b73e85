/*
 * Adds up vertices from token types and lengths alone, so it needs no measured widths.
 */
#include "ui/text/fonts/df_text_layout.h"

int dfEstimateTextVertices(const dfMarkupTokenList& tokens, bool shadow, bool outline) {
  int estimate = 0;
  for (const dfMarkupToken* token : tokens) {
    if (token->get_TokenType() == dfMarkupTokenType::Text) {
      // A five-character word with shadow and outline counts 5 * (8 + 4) = 60.
      estimate += token->get_Length() * ((shadow ? 8 : 4) + (outline ? 4 : 0));
    } else if (token->get_TokenType() == dfMarkupTokenType::StartTag) {
      estimate += 4;
    }
  }
  return estimate;
}
