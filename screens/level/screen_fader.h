#pragma once
// The full-screen overlay that scene changes fade through. Its fade value runs from 0
// (the screen black) to 1 (the scene fully visible); the fade routine switches the
// overlay on and sets the value every frame. While the value is below 1 the scene's
// input gate stays disabled.
#include "engine/behaviour.h"
#include "engine/ref.h"

class ScreenFader : public engine::Behaviour {
 public:
  // Registers with the scene-loading manager, starts clear and clears the transition flag.
  void Awake() override;

  void SetFade(float value);
  float get_Fade() const { return fade_; }
  // True while the fade value is at most 0.
  bool get_IsClear() const { return fade_ <= 0.0f; }
  void SetOverlayEnabled(bool enabled) { overlayEnabled_ = enabled; }
  bool get_OverlayEnabled() const { return overlayEnabled_; }

  // Draws the overlay: black over the whole screen, as opaque as the scene is hidden.
  void OnGUI() override;

  // Scene data: the behaviour enabled only while the scene is fully shown.
  void set_InputGate(engine::Behaviour* gate) { inputGate_ = gate; }

 private:
  engine::Ref<engine::Behaviour> inputGate_;
  float fade_ = 0.0f;
  bool overlayEnabled_ = false;
};
