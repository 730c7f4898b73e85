#pragma once
// The persistent manager through which the game changes scenes: set the target's name,
// then BeginLoad. The loading-scene route shows the loading scene, then loads the
// target in the background, holding it at 0.9 until it may continue; the direct route
// loads the target after a short pause. Its loading events feed the loading screen and
// the log buffer.
//
// One load runs at a time: while any load routine runs, BeginLoad is refused with a log
// line. The first manager that wakes stays; a second one destroys itself, so every
// subscription made to the first keeps working.
#include <string>
#include <string_view>
#include <vector>

#include "engine/async_operation.h"
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/stopwatch.h"
#include "framework/framework_names.h"

class ScreenFader;

class SceneLoadingManager : public engine::Behaviour {
 public:
  // Scene name, load progress, and whether the continue control is offered.
  using LoadHandler = engine::Event<const std::string&, float, bool>;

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
  bool get_AutoContinue() const { return autoContinue_; }
  void set_AutoContinue(bool value) { autoContinue_ = value; }
  // Scene data: the names SetLoadingScene accepts.
  void set_AllowedLoadingScenes(std::vector<std::string> names) { allowedLoadingScenes_ = std::move(names); }

  // The way every caller changes scene: direct skips the loading scene. Refused while a
  // load runs.
  void BeginLoad(bool direct);
  // Starts the background load of the target at once, without a loading scene.
  void StartTargetLoad();
  // True from BeginLoad until the load routine has finished.
  bool get_IsLoading() const { return loading_; }

  // The continue control's click: lets a held scene activate.
  void PressContinue() { continuePressed_ = true; }
  bool IsContinuePressed() const { return continuePressed_; }
  // Lets the running background load's scene become active.
  void AllowActivation();
  // Offers the continue control: raises Progress, hides the loading control and shows
  // the continue control, whose click presses continue.
  void ShowContinue(bool flag, float progress);

  // The full-screen fader registers itself when it wakes.
  void set_Fader(ScreenFader* fader);
  ScreenFader* get_Fader() const;

 private:
  inline static SceneLoadingManager* instance_ = nullptr;

  engine::Routine LoadingSceneRoute(std::string target);
  engine::Routine DirectRoute(std::string target);
  engine::Routine BackgroundLoad(std::string target);
  void FadeOutMusic();
  void LogTiming();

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
  engine::Ref<ScreenFader> fader_;
  engine::Stopwatch stopwatch_;
  bool loading_ = false;
  // The continue control this manager listens to, so a second offer adds no second handler.
  engine::Ref<engine::Object> continueControl_;
};
