/*
 * Forwards the toolkit's questions to the settings manager, the word wrapper and the screen
 * metrics. The settings manager is looked up on every call, so the hooks can be installed before
 * it exists.
 */
#include "framework/toolkit_hooks.h"

#include "framework/settings_manager.h"
#include "framework/word_wrapper.h"
#include "screens/level/screen_metrics.h"

bool ToolkitHooks::get_HasSettings() const { return SettingsManager::Instance() != nullptr; }

bool ToolkitHooks::UsesCharacterWrap() const {
  const SettingsManager* settings = SettingsManager::Instance();
  // Without a settings manager the answer is false.
  return settings != nullptr && settings->UsesCharacterWrap();
}

std::u16string ToolkitHooks::WrapText(std::u16string_view text, int maxLineLength, int mode) {
  return WordWrapper::get_Instance().Wrap(text, maxLineLength, mode);
}

char16_t ToolkitHooks::get_WrapSeparator() const { return WordWrapper::get_Instance().get_Separator(); }

float ToolkitHooks::GetDiagonalInches() const { return ScreenMetrics::GetDiagonalInches(); }

void ToolkitHooks::InstallShared() {
  // Static, because the toolkit is given its address and uses it after this call returns.
  static ToolkitHooks shared;
  dfGameHooks::Install(&shared);
}
