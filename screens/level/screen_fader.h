#pragma once
// The full-screen overlay that scene changes fade through: an engine UI image drawn with
// a material of the UI fade shader, whose fade property the fader drives. The value runs
// from 0 (the screen black) to 1 (the scene fully visible); the fade routine switches the
// overlay on and sets the value every frame. While the value is below 1 the scene's
// input gate stays disabled.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/image.h"
#include "ui/core/df_control.h"

class ScreenFader : public engine::Behaviour {
 public:
  // The second property of the fade material, set once when the material is made: the
  // overlay's full opacity, in percent.
  static constexpr std::string_view kSecondProperty = engine::Shader::kFadeOpacityPropertyName;
  static constexpr float kSecondPropertyValue = 100.0f;
  // The overlay's own canvas, when the fader makes it, draws above every other.
  static constexpr int kOverlayDrawOrder = 2147483647;

  // The fade property is the UI fade shader's; the shader defaults to that shader.
  ScreenFader();
  ScreenFader(const ScreenFader& other);

  // Registers with the scene-loading manager, starts clear, keeps the overlay's aspect
  // and clears the transition flag.
  void Awake() override;
  // Destroys the material.
  void OnDestroy() override;

  void SetFade(float value);
  float get_Fade() const { return fade_; }
  // True while the fade value is at most 0.
  bool get_IsClear() const { return fade_ <= 0.0f; }
  // Enables or disables the overlay image.
  void SetOverlayEnabled(bool enabled);
  bool get_OverlayEnabled() const;
  // Finds the input gate when none is set; makes the material once (from the shader,
  // its second property at kSecondPropertyValue) and gives it to the overlay. Without a
  // shader no material is made (logged).
  void CreateMaterial();
  engine::Material* get_Material() const { return material_.get(); }

  // Scene data. The overlay is the full-screen image that shows the material; without
  // one the fader makes its own at the first need, on a canvas of its own above every
  // other. The input gate is enabled only while the scene is fully shown; without one the
  // scene's InputGate is found by type when the material is made.
  void set_Shader(engine::Shader* shader) { shader_ = shader; }
  engine::Shader* get_Shader() const { return shader_.get(); }
  const std::string& get_FadeProperty() const { return fadeProperty_; }
  void set_Overlay(engine::ui::Image* overlay) { overlay_ = overlay; }
  engine::ui::Image* get_Overlay() const { return overlay_.get(); }
  void set_InputGate(engine::Behaviour* gate) { inputGate_ = gate; }
  engine::Behaviour* get_InputGate() const { return inputGate_.get(); }

 private:
  engine::ui::Image* EnsureOverlay();

  engine::Ref<engine::Shader> shader_;
  std::string fadeProperty_;
  engine::Ref<engine::ui::Image> overlay_;
  engine::Ref<engine::Behaviour> inputGate_;
  // Made on first use, owned, destroyed with the fader.
  std::unique_ptr<engine::Material> material_;
  float fade_ = 0.0f;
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
