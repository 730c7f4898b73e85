/*
 * Carries out the highlight shaders' work on pixel images and draw states. The two shape shaders
 * only adjust how the renderer draws, through a callback, while blur, cut and composite are image
 * passes that loop over their target. Cut and composite fetch their second picture from a global
 * texture, and blur takes its offset from a global float, so these must be published before the
 * passes run. The public functions look a shader up by name first and register it only when it
 * isn't found.
 */
#include "world/highlighting/highlight_shaders.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "world/highlighting/highlight_shader_ids.h"
#include "world/highlighting/highlighting_names.h"

namespace {

// Highlighter writes this value for drawing through and 4 for the ordinary test;
// HighlightDrawState only asks whether it is 8.
constexpr float kDepthTestAlways = 8.0f;

// Channels stay on the 0 to 255 scale of the pixels, but as floats, so a sum of taps may pass 255
// until Byte clamps it.
struct Texel {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// Bilinear sample of `image` at pixel coordinates (x, y) (pixel centres at .5), clamped.
Texel Sample(const engine::Image& image, float x, float y) {
  Texel out;
  if (image.empty()) return out;
  // The half-pixel shift turns centre-based coordinates into indices: in a row 4 pixels wide, x =
  // 2.0 gives fx = 1.5, so columns 1 and 2 weigh 0.5 each. Clamping repeats the border pixel, so x
  // = -1 reads column 0.
  const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(image.width() - 1));
  const float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(image.height() - 1));
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, image.width() - 1), y1 = std::min(y0 + 1, image.height() - 1);
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto add = [&](int px, int py, float w) {
    const engine::Rgba8& p = image.at(px, py);
    out.r += p.r * w;
    out.g += p.g * w;
    out.b += p.b * w;
    out.a += p.a * w;
  };
  add(x0, y0, (1 - tx) * (1 - ty));
  add(x1, y0, tx * (1 - ty));
  add(x0, y1, (1 - tx) * ty);
  add(x1, y1, tx * ty);
  return out;
}

// Clamps before the cast, so 300 becomes 255 instead of wrapping round; 99.6 rounds to 100.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// Null when the id has no texture or holds one that isn't a RenderTexture, so callers have to
// check.
const engine::Image* GlobalPicture(int id) {
  const auto* texture = dynamic_cast<const engine::RenderTexture*>(engine::Shader::GetGlobalTexture(id));
  return texture != nullptr ? &texture->pixels() : nullptr;
}

void HighlightDrawState(const engine::Material& material, engine::DrawMaterial& state, bool textured) {
  const engine::Color c = material.GetColor(HighlightShaderIds::get_HighlightColor());
  // The colour is premultiplied, but alpha is fixed at 1: (1, 0.5, 0) at alpha 0.5 becomes (0.5,
  // 0.25, 0, 1). CutPass recognises the shape by a non-zero alpha, so even a nearly faded
  // highlight must keep it.
  state.tint = engine::Color(c.r * c.a, c.g * c.a, c.b * c.a, 1.0f);
  if (!textured) state.texture = nullptr;
  state.uvTransform = textured;
  state.vertexColors = false;
  state.blend = false;
  state.writeDepth = false;
  state.clipArea = false;
  state.depthTest = material.GetFloat(HighlightShaderIds::get_DepthTest()) != kDepthTestAlways;
}

engine::Shader* Register(const char* name) {
  // Callers read property ids straight after this returns, so they have to be resolved here.
  HighlightShaderIds::Initialize();
  return engine::Shader::Register(name, engine::Shader::kTransparentQueue, true);
}

engine::Shader* HighlightShader(const char* name, bool textured) {
  if (engine::Shader* found = engine::Shader::Find(name)) return found;
  engine::Shader* shader = Register(name);
  for (int id : {HighlightShaderIds::get_HighlightColor(), HighlightShaderIds::get_DepthTest(),
                 HighlightShaderIds::get_Stencil(), HighlightShaderIds::get_Cull()}) {
    shader->DeclareProperty(id);
  }
  if (textured) {
    shader->DeclareProperty(HighlightShaderIds::get_MainTexture());
    shader->DeclareProperty(HighlightShaderIds::get_Cutoff());
  }
  shader->set_drawState([textured](const engine::Material& material, engine::DrawMaterial& state) {
    HighlightDrawState(material, state, textured);
  });
  return shader;
}

void BlurPass(engine::ImagePassContext& c) {
  if (c.source == nullptr) return;
  const engine::Image& from = c.source->pixels();
  if (from.empty()) return;
  const float offset = engine::Shader::GetGlobalFloat(HighlightShaderIds::get_BlurOffset());
  // The 4 cancels the 0.25 average below, so the intensity scales the sum of the taps: at 0.3,
  // four taps of 200 give 800 * 0.3 = 240. An intensity of 0.25 would keep a flat area unchanged.
  const float gain = 4.0f * c.material.GetFloat(HighlightShaderIds::get_Intensity());
  // Source pixels per target pixel: from 400 wide to 100 wide sx is 4, and target column 0 samples
  // around source x = 2.
  const float sx = static_cast<float>(from.width()) / static_cast<float>(c.target.width());
  const float sy = static_cast<float>(from.height()) / static_cast<float>(c.target.height());
  for (int y = 0; y < c.target.height(); ++y) {
    for (int x = 0; x < c.target.width(); ++x) {
      const float cx = (static_cast<float>(x) + 0.5f) * sx, cy = (static_cast<float>(y) + 0.5f) * sy;
      Texel sum;
      for (const float dx : {-1.0f, 1.0f}) {
        for (const float dy : {-1.0f, 1.0f}) {
          const Texel t = Sample(from, cx + dx * offset, cy + dy * offset);
          sum.r += t.r;
          sum.g += t.g;
          sum.b += t.b;
          sum.a += t.a;
        }
      }
      const float k = 0.25f * gain;
      c.target.at(x, y) = engine::Rgba8{Byte(sum.r * k), Byte(sum.g * k), Byte(sum.b * k), Byte(sum.a * k)};
    }
  }
}

void CutPass(engine::ImagePassContext& c) {
  const engine::Image* blurred = GlobalPicture(HighlightShaderIds::get_BlurredBuffer());
  const float sx = blurred != nullptr ? static_cast<float>(blurred->width()) / static_cast<float>(c.target.width()) : 0.0f;
  const float sy = blurred != nullptr ? static_cast<float>(blurred->height()) / static_cast<float>(c.target.height()) : 0.0f;
  for (int y = 0; y < c.target.height(); ++y) {
    for (int x = 0; x < c.target.width(); ++x) {
      engine::Rgba8& pixel = c.target.at(x, y);
      // Covered pixels are emptied. Without a blurred picture the rest is emptied too, so the raw
      // shapes never reach the composite.
      if (pixel.a != 0 || blurred == nullptr) {
        pixel = engine::Rgba8{0, 0, 0, 0};
        continue;
      }
      const Texel t = Sample(*blurred, (static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy);
      // The glow is premultiplied: its strength is its brightest channel.
      pixel = engine::Rgba8{Byte(t.r), Byte(t.g), Byte(t.b), Byte(std::max({t.r, t.g, t.b}))};
    }
  }
}

void CompositePass(engine::ImagePassContext& c) {
  if (c.source == nullptr) return;
  engine::Graphics::CopyScaled(c.source->pixels(), c.target);
  const engine::Image* glow = GlobalPicture(HighlightShaderIds::get_HighlightBuffer());
  // The loop below reads both pictures at the same coordinates, so with a glow of another size the
  // plain copy of the camera picture is left as the result.
  if (glow == nullptr || glow->width() != c.target.width() || glow->height() != c.target.height()) return;
  for (int y = 0; y < c.target.height(); ++y) {
    for (int x = 0; x < c.target.width(); ++x) {
      const engine::Rgba8& h = glow->at(x, y);
      if (h.a == 0) continue;
      engine::Rgba8& p = c.target.at(x, y);
      // The glow is premultiplied, so only the picture is dimmed: h.r = 100 and h.a = 100 over p.r
      // = 200 give 200 * 0.608 + 100, about 222. The picture keeps its own alpha.
      const float keep = 1.0f - h.a / 255.0f;
      p = engine::Rgba8{Byte(p.r * keep + h.r), Byte(p.g * keep + h.g), Byte(p.b * keep + h.b), p.a};
    }
  }
}

engine::Shader* ImageShader(const char* name, engine::Shader::ImagePass pass, int property = 0) {
  if (engine::Shader* found = engine::Shader::Find(name)) return found;
  engine::Shader* shader = Register(name);
  if (property != 0) shader->DeclareProperty(property);
  shader->AddImagePass(std::move(pass));
  return shader;
}

}  // namespace

namespace highlight_shaders {

engine::Shader* Opaque() { return HighlightShader(highlighting_names::kOpaqueShaderName, false); }
engine::Shader* AlphaTested() { return HighlightShader(highlighting_names::kAlphaTestedShaderName, true); }
engine::Shader* Blur() {
  // Has to come before the next line, whose argument is read before ImageShader gets to Register;
  // an unresolved id would be 0 and the intensity would go undeclared.
  HighlightShaderIds::Initialize();
  return ImageShader(highlighting_names::kBlurShaderName, BlurPass, HighlightShaderIds::get_Intensity());
}
engine::Shader* Cut() { return ImageShader(highlighting_names::kCutShaderName, CutPass); }
engine::Shader* Composite() { return ImageShader(highlighting_names::kCompositeShaderName, CompositePass); }

}  // namespace highlight_shaders
