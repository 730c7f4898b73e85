#pragma once
// Ready-made example components wired up in scenes: a scene-load trigger and an
// application-quit trigger reached by the control's click message, and a binder that
// lets a scene camera render a GUI manager.
#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/render/camera.h"

class SceneLoadTrigger : public engine::Behaviour {
 public:
  std::string sceneName;
  // The click message of the control on the same object.
  void OnClick();
};

class ApplicationQuitTrigger : public engine::Behaviour {
 public:
  void OnClick();
};

class GUICameraBinder : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> sceneCamera;
  void Start() override;
};
