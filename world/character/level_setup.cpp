/*
 * Holds one scene name in a function-local static: ApplyStoredState writes it and LoadNextScene
 * reads it, so the choice has to come before the load. A missing definition leaves the earlier
 * name in place.
 */
#include "world/character/level_setup.h"

#include "engine/static_reset.h"
#include "engine/text/utf16.h"
#include "framework/audio_manager.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/scene_loading_manager.h"
#include "framework/scene_utils.h"

std::optional<std::u16string>& LevelSetup::NextSceneName() {
  static std::optional<std::u16string> name;
  return name;
}

const std::optional<std::u16string>& LevelSetup::get_NextSceneName() { return NextSceneName(); }

void LevelSetup::ApplyStoredState() {
  ProfileStore* profile = ProfileStore::Instance();
  const GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  if (definition == nullptr) {
    SceneUtils::LogError("LevelSetup: no game definition");
    return;
  }
  // Registered before the name is written, so a static reset also clears the choice.
  engine::StaticReset::Register(&LevelSetup::Forget);
  std::optional<std::u16string>& next = NextSceneName();
  if (!definition->IsModeTwoThreeOrFive()) {
    next = definition->get_NumberFormat();
    return;
  }
  // Mode 6 has already left through the branch above, so of the pair tested here only mode 5 takes
  // the fixed text.
  next = definition->IsModeFiveOrSix() ? std::optional<std::u16string>(definition->get_NumberFormat())
                                       : definition->GetRandomNumberText();
  // An empty scene text names no scene: there is nothing to load.
  if (next.has_value() && !next->empty()) LoadNextScene();
}

void LevelSetup::LoadNextScene() {
  // Sounds stop before the loader is looked up, so they are silenced even when no load follows.
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAll();
  SceneLoadingManager* loader = SceneLoadingManager::Instance();
  if (loader == nullptr) {
    SceneUtils::LogError("LevelSetup: no scene-loading manager");
    return;
  }
  loader->set_SceneName(engine::ToUtf8(NextSceneName().value_or(std::u16string())));
  loader->BeginLoad(false);
}
