#include "framework/game_manager.h"

#include <string>

#include "engine/application.h"
#include "framework/audio_manager.h"
#include "framework/framework_names.h"
#include "framework/scene_loading_manager.h"

GameManager::GameManager() { event17_.AddListener(&GameManager::DoNothing); }

void GameManager::LeaveLevel(bool quit) {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAll();
  if (quit) {
    engine::Application::Quit();
    return;
  }
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
    loader->set_SceneName(std::string(framework_names::kMenuSceneName));
    loader->BeginLoad(false);
  }
}

void GameManager::OnDestroy() {
  if (unregister_) unregister_();
}
