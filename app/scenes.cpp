#include "app/scenes.h"

#include <string>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/scene_manager.h"
#include "framework/framework_names.h"
#include "framework/intro_splash.h"
#include "framework/loading_scene.h"
#include "framework/scene_loader.h"
#include "framework/startup.h"
#include "screens/level/run_summary_scene.h"
#include "screens/menu/menu_scene.h"
#include "simulation/shelter_scene.h"
#include "world/character/level_scene.h"
#include "world/character/stub_overlay.h"

namespace names = framework_names;

namespace {

void BuildIntroScene() {
  // Black, as the menu's fade-in that follows begins: the camera's own sky blue flashed
  // between the start and the menu.
  auto* camera = engine::GameObject::Create("IntroCamera")->AddComponent<engine::Camera>();
  camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  camera->set_backgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
  engine::GameObject* intro = engine::GameObject::Create("Intro");
  intro->AddComponent<StubOverlay>();
  intro->AddComponent<IntroSplash>();
}

}  // namespace

void RegisterScenes(bool withStarter) {
  // The first scene wakes the persistent managers, which survive every later load.
  RegisterStartupScene([withStarter] {
    if (!withStarter) return;
    auto* starter = engine::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
    starter->set_SceneName(std::string(names::kIntroSceneName));
  });
  engine::SceneManager::RegisterScene(std::string(names::kIntroSceneName), [](engine::Scene) { BuildIntroScene(); });
  InstallMenuScene();
  InstallLoadingScene();
  InstallShelter();
  InstallRunSummaryScene();
  InstallLevelScene();
}
