#include "framework/scene_loading_manager.h"

#include <algorithm>

#include "engine/game_object.h"

void SceneLoadingManager::Awake() {
  // The last manager to wake takes over, so a reloaded start-up scene wins.
  instance_ = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void SceneLoadingManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void SceneLoadingManager::SetLoadingScene(std::string_view name) {
  loadingScene_.clear();
  if (std::find(allowedLoadingScenes_.begin(), allowedLoadingScenes_.end(), name) != allowedLoadingScenes_.end()) {
    loadingScene_ = std::string(name);
  }
}

void SceneLoadingManager::AllowActivation() {
  if (operation_.valid()) operation_.set_allowSceneActivation(true);
}
