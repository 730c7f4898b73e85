#pragma once
// The persistent manager through which the game changes scenes. Its loading events feed
// the loading screen and the log buffer.
#include <string>
#include <string_view>
#include <vector>

#include "engine/async_operation.h"
#include "engine/behaviour.h"
#include "engine/event.h"
#include "framework/framework_names.h"


class SceneLoadingManager : public engine::Behaviour {
 public:
  // Scene name, load progress, and whether the continue control is offered.
  using LoadHandler = engine::Event<const std::string&, float, bool>;

  // The manager that woke last.
  static SceneLoadingManager* Instance() { return instance_; }

  // Raised while a held load waits for the continue control.
  LoadHandler Progress;
  // Raised when a held load reaches its activation point and when a load completes.
  LoadHandler Ready;

  void Awake() override;
  void OnDestroy() override;

  const std::string& get_SceneName() const { return targetScene_; }
  void set_SceneName(std::string name) { targetScene_ = std::move(name); }
  const std::string& get_LoadingScene() const { return loadingScene_; }
  // The loading scene becomes the name when it is one of the allowed names, else empty.
  void SetLoadingScene(std::string_view name);
  bool get_ActivateAtOnce() const { return activateAtOnce_; }
  void set_ActivateAtOnce(bool value) { activateAtOnce_ = value; }
  // Scene data: the names SetLoadingScene accepts.
  void set_AllowedLoadingScenes(std::vector<std::string> names) { allowedLoadingScenes_ = std::move(names); }

  // The continue control's click: lets a held scene activate.
  void PressContinue() { continuePressed_ = true; }
  bool IsContinuePressed() const { return continuePressed_; }
  // Lets the running background load's scene become active.
  void AllowActivation();

 private:
  inline static SceneLoadingManager* instance_ = nullptr;

  std::vector<std::string> allowedLoadingScenes_;
  std::string targetScene_;
  std::string loadingScene_ = std::string(framework_names::kLoadingSceneName);
  bool activateAtOnce_ = true;
  bool autoContinue_ = true;
  float firstWait_ = 1.0f;
  float pollInterval_ = 0.25f;
  engine::AsyncOperation operation_;
  bool continuePressed_ = false;
  bool continueAccepted_ = false;
  bool readyRaised_ = false;
};
