/*
 * Resolves text keys through a language manager held by reference, which GetText and LoadLanguage
 * check again on every call. ApplyLanguage is what sets that reference: it finds or adds the
 * manager, passes on the data file, then has LoadLanguage choose the language. Until it has run,
 * GetText answers the key itself.
 */
#include "framework/localization_table.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/text/utf16.h"
#include "framework/settings_manager.h"
#include "ui/text/df_language_code.h"
#include "ui/text/df_language_manager.h"

std::u16string LocalizationTable::GetText(std::u16string_view key) const {
  dfLanguageManager* manager = languageManager_.get();
  if (manager == nullptr) return std::u16string(key);
  std::u16string value = manager->GetValue(key);
  if (value.empty()) return std::u16string(key);
  return value;
}

std::u16string LocalizationTable::Lookup(std::u16string_view key) {
  if (SettingsManager* settings = SettingsManager::Instance()) return settings->get_Localization().GetText(key);
  return std::u16string(key);
}

bool LocalizationTable::ApplyLanguage(std::u16string_view code) {
  dfLanguageManager* manager = engine::Object::FindObjectOfType<dfLanguageManager>();
  if (manager == nullptr) {
    // The settings manager hosts a new language manager: it lives in every run from
    // start-up on, so texts resolve even in scenes without a GUI of their own.
    if (SettingsManager* host = engine::Object::FindObjectOfType<SettingsManager>()) {
      manager = host->gameObject()->AddComponent<dfLanguageManager>();
    }
  }
  // Having no manager and no host for one still counts as success, since false is kept for a code
  // that names no language.
  if (manager == nullptr) return true;
  languageManager_ = manager;
  // The manager gets the file only here, so a later set_DataFile needs another ApplyLanguage to
  // take effect.
  manager->set_DataFile(dataFile_);
  return LoadLanguage(code);
}

bool LocalizationTable::LoadLanguage(std::u16string_view code) {
  dfLanguageManager* manager = languageManager_.get();
  if (manager == nullptr) return true;
  const std::optional<dfLanguageCode> language = dfLanguageCodeParse(code);
  if (!language) {
    engine::Debug::LogError("LocalizationTable: \"" + engine::ToUtf8(code) + "\" names no language");
    return false;
  }
  manager->LoadLanguage(*language);
  return true;
}

bool LocalizationTable::IsReady() const { return languageManager_.get() != nullptr && dataFile_ != nullptr; }
