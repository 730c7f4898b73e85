#pragma once
// Tokens of label text: words, blank runs, line feeds and the bracket tags of colour and
// inline sprites. A token never copies text: it points into the source string with a pair
// of inclusive offsets, and cuts its text out only when asked (then keeps it).
//
// Tokens and their attributes are pooled. Token lists handed out by the tokenizers release
// their tokens with the list; a token releases its attributes, an attribute its key and
// value tokens (which are usually the same token, released once).
#include <string>
#include <string_view>

#include "ui/core/df_list.h"
#include "ui/core/i_releasable.h"

enum class dfMarkupTokenType : int {
  Invalid = 0,
  Text = 1,
  Whitespace = 2,
  Newline = 3,
  StartTag = 4,
  EndTag = 5,
};

class dfMarkupTokenAttribute;

class dfMarkupToken final : public IReleasable {
 public:
  // A pooled token over source[startOffset .. min(endOffset, length - 1)].
  static dfMarkupToken* Obtain(std::u16string_view source, dfMarkupTokenType type, int startOffset, int endOffset);
  // Back to the pool; a second release does nothing.
  void Release() override;

  dfMarkupTokenType get_TokenType() const { return tokenType_; }
  void set_TokenType(dfMarkupTokenType value) { tokenType_ = value; }
  std::u16string_view get_Source() const { return source_; }
  void set_Source(std::u16string_view value) { source_ = value; }
  int get_StartOffset() const { return startOffset_; }
  void set_StartOffset(int value) { startOffset_ = value; }
  int get_EndOffset() const { return endOffset_; }
  void set_EndOffset(int value) { endOffset_ = value; }
  int get_Width() const { return width_; }
  void set_Width(int value) { width_ = value; }
  int get_Height() const { return height_; }
  void set_Height(int value) { height_ = value; }

  int get_Length() const { return endOffset_ - startOffset_ + 1; }
  // The covered text, cut out on the first request and kept.
  const std::u16string& get_Value();
  // The covered text without copying it.
  std::u16string_view View() const;
  // The character at `index` within the token; outside 0..length-1 raises an
  // index-out-of-range error.
  char16_t operator[](int index) const;

  // Same length and the same characters ignoring letter case.
  bool Matches(std::u16string_view text) const;
  bool Matches(const dfMarkupToken& other) const { return Matches(other.View()); }

  int get_AttributeCount() const { return attributes_.Count(); }
  void AddAttribute(dfMarkupToken* key, dfMarkupToken* value);
  // Outside 0..count-1 raises an index-out-of-range error.
  dfMarkupTokenAttribute* GetAttribute(int index) const;

  bool inUse() const { return inUse_; }
  // Released tokens waiting for reuse (tests and diagnostics).
  static int PoolCount();

 private:
  dfMarkupToken() = default;

  bool inUse_ = false;
  bool hasValue_ = false;
  std::u16string value_;
  dfList<dfMarkupTokenAttribute*> attributes_;
  dfMarkupTokenType tokenType_ = dfMarkupTokenType::Invalid;
  std::u16string_view source_;
  int startOffset_ = 0;
  int endOffset_ = 0;
  int width_ = 0;
  int height_ = 0;
};

class dfMarkupTokenAttribute final : public IReleasable {
 public:
  static dfMarkupTokenAttribute* Obtain(dfMarkupToken* key, dfMarkupToken* value);
  // Releases the key and the value, then returns to the pool (never twice).
  void Release() override;

  dfMarkupToken* Key = nullptr;
  dfMarkupToken* Value = nullptr;

  static int PoolCount();

 private:
  dfMarkupTokenAttribute() = default;
};

// What both tokenizers hand out: a pooled list that releases its tokens with itself.
using dfMarkupTokenList = dfList<dfMarkupToken*>;

// The list a tokenizer fills: pooled, sized from the estimate, releasing its items.
dfMarkupTokenList* dfObtainTokenList(std::u16string_view source, bool countTags);
