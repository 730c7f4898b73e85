/*
 * OnEnable registers a lambda with the scene-loaded event and keeps the returned token, which
 * OnDisable hands back to remove that listener. Each load consults the settings first, so the
 * label search runs only when character wrapping applies.
 */
#include "framework/rich_text_wrap_enabler.h"

#include "framework/settings_manager.h"
#include "ui/text/controls/df_rich_text_label.h"

void RichTextWrapEnabler::OnEnable() {
  token_ = engine::SceneManager::sceneLoaded.AddListener(
      this, [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void RichTextWrapEnabler::OnDisable() { engine::SceneManager::sceneLoaded.RemoveListener(token_); }

void RichTextWrapEnabler::OnSceneLoaded(engine::Scene /*scene*/, engine::LoadSceneMode /*mode*/) {
  const SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr || !settings->UsesCharacterWrap()) return;
  for (dfRichTextLabel* label : engine::Object::FindObjectsOfType<dfRichTextLabel>()) label->set_ForceTextWrap(true);
}
