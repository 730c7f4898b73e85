/*
 * Implements the pooled tokens that stand for ranges of a source text, their attributes, and the
 * list the tokenizers fill. Tokens hold a view of the source, so its characters must stay alive
 * and unchanged while the tokens are in use. Release runs down the ownership chain from token to
 * attributes to key and value tokens, and each object resets itself before it joins its pool.
 */
#include "ui/text/markup/df_markup_token.h"

#include <algorithm>

#include "engine/text/char_class.h"
#include "engine/text/utf16.h"
#include "ui/core/df_exceptions.h"

namespace {

// Never freed: tokens may be released by other statics' destructors at exit.
dfList<dfMarkupToken*>& TokenPool() {
  static auto* pool = new dfList<dfMarkupToken*>();
  return *pool;
}
dfList<dfMarkupTokenAttribute*>& AttributePool() {
  static auto* pool = new dfList<dfMarkupTokenAttribute*>();
  return *pool;
}

}  // namespace

dfMarkupToken* dfMarkupToken::Obtain(std::u16string_view source, dfMarkupTokenType type, int startOffset,
                                     int endOffset) {
  dfList<dfMarkupToken*>& pool = TokenPool();
  dfMarkupToken* token = pool.Count() > 0 ? pool.Pop() : new dfMarkupToken();
  token->inUse_ = true;
  token->source_ = source;
  token->tokenType_ = type;
  token->startOffset_ = startOffset;
  // Clamps an end past the source: offset 9 in a text of 5 characters becomes 4. With an empty
  // source it becomes -1, so a token starting at 0 has length 0.
  token->endOffset_ = std::min(static_cast<int>(source.size()) - 1, endOffset);
  return token;
}

void dfMarkupToken::Release() {
  // An attribute may hold one token as both key and value and release it twice; this flag keeps it
  // from entering the pool a second time.
  if (!inUse_) return;
  inUse_ = false;
  hasValue_ = false;
  value_.clear();
  tokenType_ = dfMarkupTokenType::Invalid;
  startOffset_ = endOffset_ = width_ = height_ = 0;
  source_ = {};
  attributes_.ReleaseItems();
  TokenPool().Add(this);
}

std::u16string_view dfMarkupToken::View() const {
  const int sourceLength = static_cast<int>(source_.size());
  if (startOffset_ >= sourceLength || startOffset_ < 0) return {};
  // The setters store offsets unchecked, so the range is cut to the source again here. An end
  // before the start gives an empty view.
  const int length = std::min(endOffset_ - startOffset_ + 1, sourceLength - startOffset_);
  if (length <= 0) return {};
  return source_.substr(static_cast<std::size_t>(startOffset_), static_cast<std::size_t>(length));
}

const std::u16string& dfMarkupToken::get_Value() {
  // A flag marks the copy as made, so an empty text is cached too. Offsets and source must be
  // final before the first call, since their setters leave the copy as it is.
  if (!hasValue_) {
    value_.assign(View());
    hasValue_ = true;
  }
  return value_;
}

char16_t dfMarkupToken::operator[](int index) const {
  if (index < 0 || index >= get_Length() || startOffset_ + index >= static_cast<int>(source_.size())) {
    throw IndexOutOfRangeException("Index " + std::to_string(index) + " is out of range (Length: " +
                                   std::to_string(get_Length()) + ", Value: '" + engine::ToUtf8(View()) + "')");
  }
  return source_[static_cast<std::size_t>(startOffset_ + index)];
}

bool dfMarkupToken::Matches(std::u16string_view text) const {
  const std::u16string_view mine = View();
  // Length and view differ when the offsets reach past the source; such a token matches nothing.
  if (get_Length() != static_cast<int>(text.size()) || mine.size() != text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (engine::ToLower(mine[i]) != engine::ToLower(text[i])) return false;
  }
  return true;
}

// The token takes over key and value: they are released with it.
void dfMarkupToken::AddAttribute(dfMarkupToken* key, dfMarkupToken* value) {
  attributes_.Add(dfMarkupTokenAttribute::Obtain(key, value));
}

dfMarkupTokenAttribute* dfMarkupToken::GetAttribute(int index) const {
  if (index < 0 || index >= attributes_.Count()) {
    throw IndexOutOfRangeException("Invalid attribute index: " + std::to_string(index));
  }
  return attributes_[index];
}

int dfMarkupToken::PoolCount() { return TokenPool().Count(); }

dfMarkupTokenAttribute* dfMarkupTokenAttribute::Obtain(dfMarkupToken* key, dfMarkupToken* value) {
  dfList<dfMarkupTokenAttribute*>& pool = AttributePool();
  dfMarkupTokenAttribute* attribute = pool.Count() > 0 ? pool.Pop() : new dfMarkupTokenAttribute();
  attribute->Key = key;
  attribute->Value = value;
  return attribute;
}

void dfMarkupTokenAttribute::Release() {
  if (Key != nullptr) {
    Key->Release();
    Key = nullptr;
  }
  if (Value != nullptr) {
    Value->Release();
    Value = nullptr;
  }
  // Key and value are already null on a second call, and the search keeps the attribute from being
  // pooled twice.
  dfList<dfMarkupTokenAttribute*>& pool = AttributePool();
  if (!pool.Contains(this)) pool.Add(this);
}

int dfMarkupTokenAttribute::PoolCount() { return AttributePool().Count(); }

// Estimates the token count by counting changes between blank and non-blank: "ab cd" gives 3.
// Control characters add one without switching the state, so "a\nb" gives 2; the figure only
// reserves room and does not limit the list.
dfMarkupTokenList* dfObtainTokenList(std::u16string_view source, bool countTags) {
  int estimate = 0;
  if (!source.empty()) {
    estimate = 1;
    bool blank = engine::IsWhiteSpace(source[0]);
    for (std::size_t i = 1; i < source.size(); ++i) {
      const char16_t c = source[i];
      if (engine::IsControl(c) || (countTags && c == u'<')) {
        ++estimate;
      } else if (engine::IsWhiteSpace(c) != blank) {
        ++estimate;
        blank = !blank;
      }
    }
  }
  dfMarkupTokenList* list = dfMarkupTokenList::Obtain();
  list->EnsureCapacity(estimate);
  list->set_AutoReleaseItems(true);
  return list;
}
