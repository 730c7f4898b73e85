/*
 * Watches scene loads while enabled and acts on the first whose name equals kLoadingSceneName,
 * ignoring the rest.
 */
#include "framework/game_center_starter.h"

#include "framework/framework_names.h"
#include "framework/profile_store.h"
#include "framework/settings_manager.h"

void GameCenterStarter::OnEnable() {
  token_ = engine::SceneManager::sceneLoaded.AddListener(
      this, [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void GameCenterStarter::OnDisable() { engine::SceneManager::sceneLoaded.RemoveListener(token_); }

void GameCenterStarter::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode /*mode*/) {
  if (done_ || scene.name() != framework_names::kLoadingSceneName) return;
  // Set before the lookups, so a profile store or settings manager missing now is not tried again
  // on a later load.
  done_ = true;
  if (ProfileStore* profile = ProfileStore::Instance()) profile->set_GameDefinition(nullptr);
  if (SettingsManager* settings = SettingsManager::Instance()) settings->get_Achievements().ActivateGameCenter();
}
