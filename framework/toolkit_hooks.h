#pragma once
// The game's answers to the toolkit's questions (dfGameHooks): the settings manager's
// character-wrap language, the game's word wrapper and the screen's diagonal.
#include "ui/core/df_game_hooks.h"

class ToolkitHooks final : public dfGameHooks {
 public:
  bool get_HasSettings() const override;
  bool UsesCharacterWrap() const override;
  std::u16string WrapText(std::u16string_view text, int maxLineLength, int mode) override;
  char16_t get_WrapSeparator() const override;
  float GetDiagonalInches() const override;

  // Installs the one shared instance (start-up; repeated calls change nothing).
  static void InstallShared();
};
