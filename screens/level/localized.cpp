/*
 * Looks a key up through the settings manager, whose absence yields the key unchanged.
 */
#include "screens/level/localized.h"

#include "framework/settings_manager.h"

std::u16string LocalizedText(std::u16string_view key) {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->get_Localization().GetText(key) : std::u16string(key);
}
