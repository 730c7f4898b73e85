/*
 * Lets a click load a scene or quit the application, and at start hands a scene camera to the GUI
 * manager on the same object.
 */
#include "ui/controls/examples/df_example_triggers.h"

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/scene_manager.h"
#include "ui/core/df_gui_manager.h"

// Registered by name so that the click message can find the method.
ENGINE_REFLECT(SceneLoadTrigger, engine::Behaviour) { r.Method("OnClick", &SceneLoadTrigger::OnClick); }
ENGINE_REFLECT(ApplicationQuitTrigger, engine::Behaviour) { r.Method("OnClick", &ApplicationQuitTrigger::OnClick); }

namespace {
constexpr std::string_view kNoManager = "GUICameraBinder needs a dfGUIManager on its object: ";
}  // namespace

void SceneLoadTrigger::OnClick() {
  if (!sceneName.empty()) engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
}

void ApplicationQuitTrigger::OnClick() { engine::Application::Quit(); }

void GUICameraBinder::Start() {
  if (!sceneCamera) sceneCamera = engine::Ref<engine::Camera>(engine::Camera::main());
  dfGUIManager* manager = GetComponent<dfGUIManager>();
  if (manager == nullptr) {
    engine::Debug::LogError(std::string(kNoManager) + gameObject()->name());
    set_enabled(false);
    return;
  }
  engine::Camera* camera = sceneCamera.get();
  // With no camera assigned and no main camera, the manager is left as it was.
  if (camera == nullptr) return;
  // Adds this object's layer to what the camera already draws: layer 5 sets bit 5. The mask by 31
  // keeps the shift within the integer.
  camera->set_cullingMask(camera->cullingMask() | (1 << (gameObject()->layer() & 31)));
  manager->set_OverrideCamera(true);
  manager->set_RenderCamera(camera);
}
