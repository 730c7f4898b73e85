#pragma once
// Draws canvases into a frame: every element is a rectangle in its own coordinates mapped
// onto the screen by its affine map, textured (nearest texel), tinted and alpha-blended
// over what the cameras drew. Pixels are tested at their centres, so two elements that
// share an edge never both draw a pixel of it.
#include <functional>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/image.h"
#include "engine/render/texture2d.h"
#include "engine/ui/affine2d.h"

namespace engine::ui {

class Canvas;

class CanvasPainter {
 public:
  // (fx, fy): the pixel as fractions of the rectangle; false leaves the pixel out.
  using Mask = std::function<bool(float fx, float fy)>;
  // Only the texture's alpha counts (glyph coverage), its colour is taken as white.
  enum class TextureUse { Colour, AlphaOnly };

  explicit CanvasPainter(engine::Image& target) : target_(target) {}

  // Draws `rect` (element coordinates) through `toScreen`; `uv` is the part of `texture`
  // it shows (null texture: plain colour).
  void FillRect(const Affine2D& toScreen, const Rect& rect, const Texture2D* texture, const Rect& uv,
                const Color& tint, const Mask& mask = {}, TextureUse use = TextureUse::Colour);

  // Draws one canvas's active, enabled elements in hierarchy order.
  void PaintCanvas(const Canvas& canvas);
  // Every canvas, in drawing order; what the renderer calls after the cameras.
  static void PaintAll(engine::Image& target);

 private:
  engine::Image& target_;
};

}  // namespace engine::ui
