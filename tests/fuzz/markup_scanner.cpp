// Fuzz target: rich text markup (journal pages, translation cells) through the tag,
// attribute and style scanners; every match must lie inside the text, tags must follow
// one another, and the parts must be where the grammar puts them.
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/utf16.h"
#include "support/fuzz_support.h"
#include "ui/text/markup/df_markup_scanner.h"

namespace {

bool Inside(std::u16string_view part, std::u16string_view whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  const std::u16string text = engine::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::u16string_view all(text);
  dfMarkupScanner scanner(all);
  dfMarkupTagMatch match;
  std::size_t last = 0;
  while (scanner.NextTag(match)) {
    Require(match.start >= last && match.length >= 3 && match.start + match.length <= all.size());
    Require(all[match.start] == u'<' && all[match.start + match.length - 1] == u'>');
    Require(!match.name.empty() && Inside(match.name, all) && Inside(match.attributes, all));
    last = match.start + match.length;
    std::size_t position = 0;
    dfMarkupScannedPair pair;
    while (dfMarkupScanner::NextAttribute(match.attributes, position, pair)) {
      Require(Inside(pair.key, match.attributes) && Inside(pair.value, match.attributes));
      Require(pair.value.size() >= 2 && pair.value.front() == pair.value.back());
      std::size_t stylePosition = 0;
      dfMarkupScannedPair declaration;
      while (dfMarkupScanner::NextStyleDeclaration(pair.value, stylePosition, declaration)) {
        Require(!declaration.key.empty() && Inside(declaration.value, pair.value));
      }
    }
  }
  dfMarkupScanner::CollapseWhitespace(all);
  return 0;
}
