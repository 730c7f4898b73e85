// Fuzz target: label text (translation cells reach it unchecked) split by both tokenizers;
// every token must cover a range inside the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/utf16.h"
#include "ui/text/markup/df_markup_tokenizer.h"

namespace {

void Check(dfMarkupTokenList* tokens, const std::u16string& text) {
  const int length = static_cast<int>(text.size());
  for (dfMarkupToken* token : *tokens) {
    const bool emptyAtEnd = token->get_StartOffset() == length && token->get_EndOffset() == length - 1;
    if (!emptyAtEnd && (token->get_StartOffset() < 0 || token->get_EndOffset() >= length ||
                        token->get_StartOffset() > token->get_EndOffset())) {
      __builtin_trap();
    }
    for (int i = 0; i < token->get_AttributeCount(); ++i) token->GetAttribute(i)->Value->get_Value();
    token->get_Value();
  }
  tokens->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = engine::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  Check(dfMarkupTokenizer::Tokenize(text), text);
  Check(dfPlainTextTokenizer::Tokenize(text), text);
  return 0;
}
