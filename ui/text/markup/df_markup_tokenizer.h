#pragma once
// Splits label text into tokens with the bracket tags of colour ("[color red]..[/color]")
// and inline sprites ("[sprite name]") recognised. Tag names are recognised by prefix: the
// last letter of a name is never compared, so "[c red]" and "[colour red]" are colour tags.
#include <string_view>
#include <vector>

#include "ui/text/markup/df_markup_token.h"

class dfMarkupTokenizer {
 public:
  // The two tag names, in the order they are tried.
  static constexpr std::u16string_view kColorTag = u"color";
  static constexpr std::u16string_view kSpriteTag = u"sprite";

  // A pooled list of the text's tokens; the caller releases the list (and so the tokens).
  // The text must outlive the list.
  static dfMarkupTokenList* Tokenize(std::u16string_view source);

  // Back to the pool (never twice).
  void Release();
  void Dispose() { Release(); }

  static int PoolCount();

 private:
  dfMarkupTokenizer() = default;

  void Scan(dfMarkupTokenList& tokens);
  char16_t Peek(int offset = 0) const;
  char16_t Advance(int count = 1);
  bool AtValidTag() const;
  dfMarkupToken* ParseTag();
  dfMarkupToken* ParseQuotedString();
  dfMarkupToken* ParseWhitespace();
  dfMarkupToken* ParseWord();
  int Length() const { return static_cast<int>(source_.size()); }

  std::u16string_view source_;
  int index_ = 0;
};

// Splits text into words, blank runs and line feeds; brackets are ordinary characters.
class dfPlainTextTokenizer {
 public:
  static dfMarkupTokenList* Tokenize(std::u16string_view source);
};
