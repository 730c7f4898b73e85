// Fuzz target: a language table (CSV text asset). Read row by row as the language manager
// reads it, and then for real: its header names the languages on offer to the settings
// manager, and the toolkit's language manager loads a few languages' columns from it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/text/utf16.h"
#include "framework/settings_manager.h"
#include "support/fuzz_support.h"
#include "ui/text/df_language_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
  const std::u16string text = dfLanguageManager::PrepareText(engine::ToUtf16(bytes));
  std::vector<std::u16string> cells;
  std::size_t position = 0;
  do {
    const std::size_t next = dfLanguageManager::ParseLine(text, cells, position);
    // Every row moves on, so a table of any shape is read to its end.
    if (next <= position && !text.empty()) __builtin_trap();
    position = next;
  } while (position < text.size());

  fuzz::Game& game = fuzz::Game::Get();
  static dfLanguageManager* manager =
      engine::GameObject::Create("fuzz language manager")->AddComponent<dfLanguageManager>();
  auto table = std::make_shared<engine::TextAsset>("language_table", bytes);
  game.settings().SetLanguagesFromHeader(table->text());
  manager->set_DataFile(table);
  for (dfLanguageCode code : {dfLanguageCode::EN, dfLanguageCode::DE, dfLanguageCode::JA}) {
    manager->LoadLanguage(code);
    manager->GetValue(u"LANGUAGE_EN");
  }
  return 0;
}
