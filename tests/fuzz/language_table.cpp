// Fuzz target: a language table (CSV text asset) read row by row as the language manager
// reads it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/utf16.h"
#include "ui/text/df_language_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text =
      dfLanguageManager::PrepareText(engine::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size)));
  std::vector<std::u16string> cells;
  std::size_t position = 0;
  do {
    const std::size_t next = dfLanguageManager::ParseLine(text, cells, position);
    // Every row moves on, so a table of any shape is read to its end.
    if (next <= position && !text.empty()) __builtin_trap();
    position = next;
  } while (position < text.size());
  return 0;
}
