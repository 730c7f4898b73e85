#pragma once
// Outline highlighting of an object's renderers (its own and its children's, down to a
// child with a highlighter of its own). Game code switches the modes (a one-frame
// highlight, flashing, a constant highlight that fades in and out, occluder and
// see-through flags); once per camera frame the highlight effect asks every enabled
// highlighter whether its command buffer must be rebuilt (UpdateHighlighting) and, when
// so, to record its renderers for a drawing stage (FillBuffer). Colours live in
// material properties, so colour animation never asks for a rebuild.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/color.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "world/highlighting/highlighted_renderer.h"

class Highlighter : public engine::Behaviour {
 public:
  static constexpr float kFadeInSpeed = 4.5f;
  static constexpr float kFadeOutSpeed = 4.0f;
  static constexpr float kDefaultCutoff = 0.5f;

  Highlighter() = default;
  // A copy keeps the modes and colours; it collects its own renderers and makes its own
  // materials.
  Highlighter(const Highlighter& other);

  // Modes (each only changes fields; the picture follows at the next camera frame).
  void RefreshRenderers() { renderersDirty_ = true; }
  void SetOnceColor(const engine::Color& c) { onceColor_ = c; }
  void HighlightOnce();
  void HighlightOnce(const engine::Color& c);
  bool get_OnceActive() const;
  void set_OnceActive(bool v);
  void SetFlashingParameters(const engine::Color& from, const engine::Color& to, float frequency);
  void StartFlashing() { flashing_ = true; }
  void StartFlashing(const engine::Color& from, const engine::Color& to);
  void StartFlashing(const engine::Color& from, const engine::Color& to, float frequency);
  void StartFlashing(float frequency);
  void StopFlashing() { flashing_ = false; }
  void ToggleFlashing() { flashing_ = !flashing_; }
  void SetConstantColor(const engine::Color& c) { constantColor_ = c; }
  void FadeInConstant();
  void FadeInConstant(const engine::Color& c);
  void FadeOutConstant();
  void ToggleConstantFaded();
  void ShowConstant();
  void ShowConstant(const engine::Color& c);
  void HideConstant();
  void ToggleConstant();
  void EnableSeeThrough() { seeThrough_ = true; }
  void DisableSeeThrough() { seeThrough_ = false; }
  void ToggleSeeThrough() { seeThrough_ = !seeThrough_; }
  void EnableOccluder() { occluder_ = true; }
  void DisableOccluder() { occluder_ = false; }
  void ToggleOccluder() { occluder_ = !occluder_; }
  void ClearHighlight();
  void DestroyHighlighter();

  bool get_IsHighlighted() const { return highlighted_; }
  void set_IsHighlighted(bool v) { highlighted_ = v; }
  float get_DepthTestValue() const { return depthTestAlways_ ? 8.0f : 4.0f; }
  float get_StencilValue() const { return stencilOn_ ? 1.0f : 0.0f; }
  engine::Material* get_OpaqueMaterial();

  // Read back (tests and the effect).
  int get_RenderStage() const { return renderStage_; }
  float get_FadeValue() const { return fadeValue_; }
  bool get_FadeActive() const { return fadeActive_; }
  bool get_Constant() const { return constant_; }
  bool get_Flashing() const { return flashing_; }
  bool get_Occluder() const { return occluder_; }
  bool get_SeeThrough() const { return seeThrough_; }
  engine::Color get_CurrentColor() const { return currentColor_; }
  engine::Color get_ConstantColor() const { return constantColor_; }
  void set_OccluderColor(const engine::Color& c) { occluderColor_ = c; }
  const std::vector<std::unique_ptr<HighlightedRenderer>>& get_Renderers() const { return renderers_; }
  // How often a material's colour was pushed (tests of the squared-distance guard).
  int get_ColorPushCount() const { return colorPushes_; }

  // The camera effect, once per camera frame: whether the command buffer must be
  // rebuilt; then, on a rebuild, the draws of each stage.
  bool UpdateHighlighting(bool depthShared);
  void FillBuffer(engine::CommandBuffer& buffer, int stage);

  // Global shader values, set only when they change.
  static void SetGlobalDepthMode(float v);
  static void SetGlobalParamA(float v);
  static void SetGlobalParamB(float v);
  static void ResetStatics();

  // Engine messages.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool UpdateRenderers();
  void CollectRenderers(engine::Transform* at, std::vector<engine::Renderer*>& out) const;
  bool UpdateVisibility();
  void UpdateColor();
  void ApplyColor(const engine::Color& c);
  void SetDepthTestAndStencil(bool depthTest, bool stencil);
  void ResetState();
  static engine::Shader* OpaqueShader();
  static engine::Shader* AlphaTestedShader();

  engine::Color occluderColor_{0.0f, 0.0f, 0.0f, 0.0f};
  bool highlighted_ = false;
  engine::Transform* cachedTransform_ = nullptr;
  std::vector<std::unique_ptr<HighlightedRenderer>> renderers_;
  int visibilityFrame_ = -1;
  bool visibilityChanged_ = false;
  bool anyVisible_ = false;
  bool renderersDirty_ = true;
  engine::Color currentColor_{0.0f, 0.0f, 0.0f, 0.0f};
  bool colorValid_ = false;
  bool fadeActive_ = false;
  float fadeValue_ = 0.0f;
  float flashingFrequency_ = 2.0f;
  int onceFrame_ = 0;
  engine::Color onceColor_{1.0f, 0.0f, 0.0f, 1.0f};
  bool flashing_ = false;
  engine::Color flashingFrom_{0.0f, 1.0f, 1.0f, 0.0f};
  engine::Color flashingTo_{0.0f, 1.0f, 1.0f, 1.0f};
  bool constant_ = false;
  engine::Color constantColor_{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  bool occluder_ = false;
  bool seeThrough_ = true;
  int renderStage_ = 1;
  bool depthTestAlways_ = true;
  bool stencilOn_ = true;
  std::unique_ptr<engine::Material> opaqueMaterial_;
  int colorPushes_ = 0;

  inline static float globalDepthMode_ = -1.0f;
  inline static float globalParamA_ = std::numeric_limits<float>::quiet_NaN();
  inline static float globalParamB_ = std::numeric_limits<float>::quiet_NaN();
};
