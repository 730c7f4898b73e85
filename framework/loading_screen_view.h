#pragma once
// The loading scene's view: shows one of its prepared loading screens at random, tints
// and spins the busy indicator, fades the picture in, and fades it out as soon as the
// scene-loading manager reports the target ready.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "framework/s_loading_screen.h"

class LoadingScreenView : public engine::Behaviour {
 public:
  // Raised once, when the fade-out starts.
  engine::Event<> Closing;

  void Start() override;
  void OnDisable() override { StopRoutines(); }
  void StopRoutines() { StopAllCoroutines(); }

  void OnLoadReady(const std::string& sceneName, float progress, bool flag);
  void ShowRandomScreen();
  engine::Routine SpinRoutine();

  // Scene data. The indicator is the busy image's object: turned about its own z axis
  // and tinted through its renderer's material.
  void set_Screens(std::vector<SLoadingScreen> screens) { screens_ = std::move(screens); }
  void set_Indicator(engine::Transform* indicator) { indicator_ = indicator; }

 private:
  std::vector<SLoadingScreen> screens_;
  engine::Ref<engine::Transform> indicator_;
};
