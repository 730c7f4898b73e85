#pragma once
// A run-time options screen for the visibility scheme, drawn with the immediate-mode
// GUI: key I turns the whole scheme on and off, Escape shows the six sliders of the
// sampler's settings, and a finished slider drag (the left button released) applies them.
#include <memory>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/render/texture2d.h"
#include "world/visibility/visibility_sampler.h"

class SamplerOptionsOverlay : public engine::Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

  void ToggleMenu() { menuShown_ = !menuShown_; }
  // Pushes optimisationOn to the sampler and every sampled component of the scene.
  void Apply();

  bool get_optimisationOn() const { return optimisationOn_; }
  bool get_menuShown() const { return menuShown_; }
  bool get_settingsChanged() const { return settingsChanged_; }
  // A slider's result as stored: the nearest whole number, half to even.
  static float RoundHalfToEven(float value);

 private:
  std::shared_ptr<engine::Texture2D> icon_;
  bool optimisationOn_ = false;
  engine::Ref<VisibilitySampler> sampler_;
  bool menuShown_ = false;
  bool settingsChanged_ = false;
};
