#pragma once
// The game's single entry point for texts in the player's language. It holds keys'
// data file and forwards lookups to the toolkit's language manager; a missing text
// always falls back to its key, so a lookup never fails.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/resources.h"

class dfLanguageManager;

class LocalizationTable {
 public:
  // The text for the key in the current language; the key itself when there is no
  // language manager (or it was destroyed), or the text is missing or empty.
  std::u16string GetText(std::u16string_view key) const;

  // What game code means by "the text of this key": the settings manager's table's
  // text, or the key itself while no settings manager is awake.
  static std::u16string Lookup(std::u16string_view key);

  // Finds a language manager in the loaded scenes (or adds one to the settings
  // manager's object), gives it the data file and loads the language. Nothing changes
  // when neither exists. False when the code names no toolkit language.
  bool ApplyLanguage(std::u16string_view code);
  // Loads the language named by the code (ignoring letter case) into the current
  // manager. False, with a logged error, for a code that names no toolkit language.
  bool LoadLanguage(std::u16string_view code);
  // Both a language manager and a data file are set.
  bool IsReady() const;

  const std::shared_ptr<engine::TextAsset>& get_DataFile() const { return dataFile_; }
  void set_DataFile(std::shared_ptr<engine::TextAsset> file) { dataFile_ = std::move(file); }

 private:
  std::shared_ptr<engine::TextAsset> dataFile_;
  engine::Ref<dfLanguageManager> languageManager_;
};
