#include "app/scenes.h"

#include "engine/scene_manager.h"
#include "framework/startup.h"
#include "simulation/shelter_scene.h"

void RegisterScenes() {
  // The first scene wakes the persistent managers, which survive every later load.
  engine::SceneManager::RegisterScene(kStartupSceneName, [](engine::Scene) { CreatePersistentManagers(); });
  InstallShelter();
}
