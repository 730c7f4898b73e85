#pragma once
// The intro scene's component: gives the intro player a moment to appear, then leaves
// for the menu when the intro is over, on any key, or after a short timer; with the
// intro switched off in the settings it leaves at once. The menu loads synchronously.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "world/character/stub_overlay.h"

class IntroSplash : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;
  void LoadMenu(bool go);

  // Scene data.
  void set_AutoAdvance(bool value) { autoAdvance_ = value; }
  void set_WaitForKey(bool value) { waitForKey_ = value; }
  void set_Delay(float value) { delay_ = value; }
  StubOverlay* get_IntroPlayer() const { return introPlayer_.get(); }

 private:
  engine::Routine FindIntroPlayer();

  bool autoAdvance_ = true;
  bool timing_ = false;
  float deadline_ = 0.0f;
  bool waitForKey_ = true;
  float delay_ = 0.05f;
  engine::Ref<StubOverlay> introPlayer_;
};
