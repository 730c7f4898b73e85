#pragma once
// A full-screen gamma correction on a camera: every rendered frame is copied through the
// effect's material, whose shader gets 1 / gamma. Gamma is clamped to kMinimumGamma
// first, so a gamma of 0 (or below) gives a large finite exponent, not an infinite one.
#include "engine/render/post_effects_base.h"

class GammaCorrectionEffect : public engine::PostEffectsBase {
 public:
  static constexpr float kMinimumGamma = 0.01f;

  // Set in the scene.
  float gamma = 1.0f;

  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
};
