/*
 * Builds the loading scene in code and registers that builder under the scene's name. Registering
 * creates no objects; they are made when the stored callback runs.
 */
#include "framework/loading_scene.h"

#include <string>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/scene_manager.h"
#include "framework/framework_names.h"
#include "framework/loading_screen_view.h"
#include "screens/level/screen_fader.h"

namespace names = framework_names;

void BuildLoadingScene() {
  engine::GameObject::Create("LoadingCamera")->AddComponent<engine::Camera>();
  engine::GameObject::Create(std::string(names::kScreenFaderName))->AddComponent<ScreenFader>();
  engine::GameObject* view = engine::GameObject::Create("LoadingView");
  // The indicator is a child of the view's object, and the view needs it assigned to tint and spin
  // it.
  engine::GameObject* indicator = engine::GameObject::Create("Indicator", view->transform());
  auto* loadingView = view->AddComponent<LoadingScreenView>();
  loadingView->set_Indicator(indicator->transform());
}

void InstallLoadingScene() {
  engine::SceneManager::RegisterScene(std::string(names::kLoadingSceneName), [](engine::Scene) { BuildLoadingScene(); });
}
