/*
 * Draws the camera's picture through the material taken from the base class, setting the exponent
 * anew for each frame.
 */
#include "world/effects/gamma_correction_effect.h"

#include <algorithm>

#include "engine/render/graphics.h"
#include "world/effects/gamma_correction_shader.h"

void GammaCorrectionEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  engine::Material* own = material();
  if (own == nullptr) {
    // No shader: the picture goes through unchanged rather than going black.
    engine::Graphics::Blit(source, destination);
    return;
  }
  // Gamma 2 gives 0.5; gamma 0 is raised to 0.01 and gives 100.
  own->SetFloat(gamma_correction_shader::InverseGammaId(), 1.0f / std::max(gamma, kMinimumGamma));
  engine::Graphics::Blit(source, destination, own, -1);
}
