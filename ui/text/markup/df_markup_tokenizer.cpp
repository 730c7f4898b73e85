/*
 * Cuts label text into words, blank runs, line feeds and, in the markup variant, bracket tags. A
 * pooled tokenizer carries the source and a read position; Scan picks a parser by the character at
 * that position, and the parser moves past what it covers. The plain variant needs no such object
 * and treats brackets as ordinary text. Both drop carriage returns, and their tokens refer to the
 * source instead of copying it.
 */
#include "ui/text/markup/df_markup_tokenizer.h"

#include <array>

#include "engine/text/char_class.h"

namespace {

constexpr std::array<std::u16string_view, 2> kValidTags = {dfMarkupTokenizer::kColorTag,
                                                           dfMarkupTokenizer::kSpriteTag};

dfList<dfMarkupTokenizer*>& TokenizerPool() {
  static auto* pool = new dfList<dfMarkupTokenizer*>();
  return *pool;
}

bool IsBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

}  // namespace

dfMarkupTokenList* dfMarkupTokenizer::Tokenize(std::u16string_view source) {
  dfList<dfMarkupTokenizer*>& pool = TokenizerPool();
  dfMarkupTokenizer* tokenizer = pool.Count() > 0 ? pool.Pop() : new dfMarkupTokenizer();
  // The tokenizer goes back to its pool whatever the scan does.
  struct Releaser {
    dfMarkupTokenizer* tokenizer;
    ~Releaser() { tokenizer->Release(); }
  } releaser{tokenizer};
  dfMarkupTokenList* tokens = dfObtainTokenList(source, true);
  tokenizer->source_ = source;
  tokenizer->index_ = 0;
  try {
    tokenizer->Scan(*tokens);
  } catch (...) {
    // Releasing the list also releases the tokens already added to it.
    tokens->Release();
    throw;
  }
  return tokens;
}

void dfMarkupTokenizer::Release() {
  source_ = {};
  index_ = 0;
  dfList<dfMarkupTokenizer*>& pool = TokenizerPool();
  if (!pool.Contains(this)) pool.Add(this);
}

int dfMarkupTokenizer::PoolCount() { return TokenizerPool().Count(); }

// Gives a null character outside the source, so callers can look ahead without a bounds check.
char16_t dfMarkupTokenizer::Peek(int offset) const {
  const int at = index_ + offset;
  return at >= 0 && at < Length() ? source_[static_cast<std::size_t>(at)] : u'\0';
}

char16_t dfMarkupTokenizer::Advance(int count) {
  index_ += count;
  return Peek();
}

void dfMarkupTokenizer::Scan(dfMarkupTokenList& tokens) {
  while (index_ < Length()) {
    // Tags are tested first, since ParseWord would take the bracket as text. Every branch moves
    // the position on by at least one character, which ends the loop.
    if (AtValidTag()) {
      tokens.Add(ParseTag());
      continue;
    }
    const char16_t c = Peek();
    if (engine::IsWhiteSpace(c)) {
      // Skipped without a token, so "\r\n" yields a single Newline.
      if (c == u'\r') {
        Advance();
        continue;
      }
      tokens.Add(ParseWhitespace());
      continue;
    }
    tokens.Add(ParseWord());
  }
}

// A prefix test that ignores letter case. The name may stop early at "]" or, in an opening tag, at
// a space, so "[c]" passes if a valid name starts with c. A bracket not followed by a letter, as
// in "[1]", stays text.
bool dfMarkupTokenizer::AtValidTag() const {
  if (Peek() != u'[') return false;
  const bool closing = Peek(1) == u'/';
  if (!engine::IsLetter(Peek(closing ? 2 : 1))) return false;
  const int nameStart = index_ + (closing ? 2 : 1);
  for (std::u16string_view name : kValidTags) {
    for (int j = 0;; ++j) {
      if (j >= static_cast<int>(name.size()) - 1) return true;
      const int at = nameStart + j;
      if (at >= Length() - 1) return true;
      const char16_t c = source_[static_cast<std::size_t>(at)];
      if ((!closing && c == u' ') || c == u']') return true;
      if (engine::ToLower(c) != engine::ToLower(name[static_cast<std::size_t>(j)])) break;
    }
  }
  return false;
}

// The tag token covers the name alone, without brackets or slash. For "[color red]" it spans
// offsets 1 to 5, and its attribute spans 7 to 9.
dfMarkupToken* dfMarkupTokenizer::ParseTag() {
  const bool closing = Peek(1) == u'/';
  Advance(closing ? 2 : 1);
  const int nameStart = index_;
  Advance();
  while (index_ < Length() && engine::IsLetterOrDigit(Peek())) Advance();
  dfMarkupToken* tag = dfMarkupToken::Obtain(source_, closing ? dfMarkupTokenType::EndTag : dfMarkupTokenType::StartTag,
                                             nameStart, index_ - 1);
  if (closing) {
    // Only a bracket right after the name is consumed; anything else is left for Scan to read as
    // text.
    if (Peek() == u']') Advance();
    return tag;
  }
  if (index_ < Length() && Peek() != u']') {
    // The blank token serves only to move the position, so it goes straight back to the pool.
    if (engine::IsWhiteSpace(Peek())) ParseWhitespace()->Release();
    dfMarkupToken* value = nullptr;
    if (Peek() == u'"') {
      value = ParseQuotedString();
    } else {
      const int valueStart = index_;
      Advance();
      while (index_ < Length() && Peek() != u']') Advance();
      value = dfMarkupToken::Obtain(source_, dfMarkupTokenType::Text, valueStart, index_ - 1);
    }
    tag->AddAttribute(value, value);
  }
  if (Peek() == u']') Advance();
  return tag;
}

// The token excludes the quotes, and a "]" between them does not end the value. Without a closing
// quote it runs to the end of the source.
dfMarkupToken* dfMarkupTokenizer::ParseQuotedString() {
  const char16_t quote = Peek();
  Advance();
  const int start = index_;
  Advance();
  while (index_ < Length() && Peek() != quote) Advance();
  dfMarkupToken* token = dfMarkupToken::Obtain(source_, dfMarkupTokenType::Text, start, index_ - 1);
  if (index_ < Length() && Peek() == quote) Advance();
  return token;
}

dfMarkupToken* dfMarkupTokenizer::ParseWhitespace() {
  const int start = index_;
  // Each line feed is a token of its own, so "\n\n" gives two; other blanks are gathered up to the
  // next break.
  if (Peek() == u'\n') {
    Advance();
    return dfMarkupToken::Obtain(source_, dfMarkupTokenType::Newline, start, start);
  }
  Advance();
  while (index_ < Length() && engine::IsWhiteSpace(Peek()) && !IsBreak(Peek())) Advance();
  return dfMarkupToken::Obtain(source_, dfMarkupTokenType::Whitespace, start, index_ - 1);
}

dfMarkupToken* dfMarkupTokenizer::ParseWord() {
  const int start = index_;
  // The first character is taken untested, because Scan has ruled out a tag and a blank there.
  // Later brackets end the word only if a valid tag starts there, so "a[1]b" stays one word.
  Advance();
  while (index_ < Length() && !engine::IsWhiteSpace(Peek()) && !AtValidTag()) Advance();
  return dfMarkupToken::Obtain(source_, dfMarkupTokenType::Text, start, index_ - 1);
}

dfMarkupTokenList* dfPlainTextTokenizer::Tokenize(std::u16string_view source) {
  dfMarkupTokenList* tokens = dfObtainTokenList(source, false);
  const int length = static_cast<int>(source.size());
  int i = 0;
  // Start of the text not yet put into a token; i runs ahead of it. "ab \ncd" gives Text 0 to 1,
  // Whitespace 2, Newline 3 and Text 4 to 5.
  int b = 0;
  auto at = [&](int k) { return source[static_cast<std::size_t>(k)]; };
  while (i < length) {
    if (at(i) == u'\r') {
      // Moving b along with i keeps the carriage return out of the next token.
      ++i;
      b = i;
      continue;
    }
    while (i < length && !engine::IsWhiteSpace(at(i))) ++i;
    if (i > b) {
      tokens->Add(dfMarkupToken::Obtain(source, dfMarkupTokenType::Text, b, i - 1));
      b = i;
    }
    if (i < length && at(i) == u'\n') {
      tokens->Add(dfMarkupToken::Obtain(source, dfMarkupTokenType::Newline, i, i));
      ++i;
      b = i;
    }
    while (i < length && engine::IsWhiteSpace(at(i)) && !IsBreak(at(i))) ++i;
    if (i > b) {
      tokens->Add(dfMarkupToken::Obtain(source, dfMarkupTokenType::Whitespace, b, i - 1));
      b = i;
    }
  }
  return tokens;
}
