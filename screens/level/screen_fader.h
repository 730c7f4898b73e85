#pragma once
// The full-screen overlay that scene changes fade through. Its fade value runs from 0
// (the screen black) to 1 (the scene fully visible); the fade routine switches the
// overlay on and sets the value every frame. While the value is below 1 the scene's
// input gate stays disabled.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "ui/core/df_control.h"

#include <vector>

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

  // Scene data: the behaviour enabled only while the scene is fully shown. Without one
  // the scene's InputGate is found by type at the first fade.
  void set_InputGate(engine::Behaviour* gate) { inputGate_ = gate; }
  engine::Behaviour* get_InputGate() const { return inputGate_.get(); }

 private:
  engine::Ref<engine::Behaviour> inputGate_;
  bool gateLookedFor_ = false;
  float fade_ = 0.0f;
  bool overlayEnabled_ = false;
};

// Activates or deactivates its own object, for scene events that can only call a member.
class SelfActivator final : public engine::Behaviour {
 public:
  void SetActive(bool active);
};

// Keeps a toolkit control as tall as its width over the camera's aspect.
class AspectHeightControl final : public engine::Behaviour {
 public:
  void Start() override;
  void SetParts(dfControl* control, engine::Camera* camera);

 private:
  engine::Ref<dfControl> control_;
  engine::Ref<engine::Camera> camera_;
};

// A list of components, read by index.
class IndexedListHolder final : public engine::Behaviour {
 public:
  // The element, or null when the index lies outside [0, count).
  engine::Component* GetAt(int index) const;
  const std::vector<engine::Ref<engine::Component>>& get_List() const { return list_; }
  void set_List(std::vector<engine::Ref<engine::Component>> list) { list_ = std::move(list); }

 private:
  std::vector<engine::Ref<engine::Component>> list_;
};
