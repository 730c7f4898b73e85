/*
 * Registers the gamma shader and holds its pass, which copies the source to the target and then
 * remaps the target's colours in place through a lookup table.
 */
#include "world/effects/gamma_correction_shader.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "world/effects/effects_names.h"

namespace gamma_correction_shader {

namespace {

void GammaPass(engine::ImagePassContext& c) {
  if (c.source != nullptr) engine::Graphics::CopyScaled(c.source->pixels(), c.target);
  const float exponent = c.material.GetFloat(InverseGammaId());
  // One exponent for the whole picture: a table of the 256 levels.
  std::array<std::uint8_t, 256> levels{};
  for (int i = 0; i < 256; ++i) {
    const double v = std::pow(static_cast<double>(i) / 255.0, static_cast<double>(exponent));
    // With exponent 0.5, level 64 gives 127.75 and rounds to 128. Level 0 with a negative exponent
    // gives infinity and is stored as 255; other results above 1 are capped, so the value fits a
    // byte.
    levels[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(std::lround(std::isfinite(v) ? std::fmin(v, 1.0) * 255.0 : 255.0));
  }
  for (int y = 0; y < c.target.height(); ++y) {
    for (int x = 0; x < c.target.width(); ++x) {
      engine::Rgba8& p = c.target.at(x, y);
      p = engine::Rgba8{levels[p.r], levels[p.g], levels[p.b], p.a};
    }
  }
}

}  // namespace

int InverseGammaId() {
  static const int id = engine::Shader::PropertyToID(effects_names::kInverseGammaProperty);
  return id;
}

engine::Shader* Get() {
  // Looked up by name first, so later calls find the registered shader instead of registering it
  // and adding the pass again.
  if (engine::Shader* found = engine::Shader::Find(effects_names::kGammaShaderName)) return found;
  engine::Shader* shader = engine::Shader::Register(effects_names::kGammaShaderName, engine::Shader::kTransparentQueue);
  shader->DeclareProperty(InverseGammaId());
  shader->AddImagePass(GammaPass);
  return shader;
}

}  // namespace gamma_correction_shader
