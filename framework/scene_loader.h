#pragma once
// The scene starter of the first scene: keeps the device awake and loads the first real
// scene, the intro, or with the intro switched off the menu through the scene-loading
// manager.
#include <string>

#include "engine/behaviour.h"

class SceneLoader : public engine::Behaviour {
 public:
  void Start() override { Load(); }
  void OnApplicationFocus(bool hasFocus) override;

  void Load();

  // Scene data.
  void set_SceneName(std::string name) { sceneName_ = std::move(name); }
  const std::string& get_SceneName() const { return sceneName_; }
  void set_ReloadOnFocus(bool value) { reloadOnFocus_ = value; }
  bool get_UseSceneName() const { return useSceneName_; }

 private:
  std::string spareText_;
  bool useSceneName_ = true;
  std::string sceneName_;
  bool hadFocus_ = true;
  bool reloadOnFocus_ = false;
};
