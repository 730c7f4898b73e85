/*
 * Works out an element's final colour and a pixel-aligned form of its rectangle, from its
 * material, its RectTransform and the canvas's scale.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

Color Graphic::drawnColor() const {
  Color c = color_ * stateTint_;
  if (const Material* m = material_.get()) {
    c *= m->color;
    if (const Shader* shader = m->shader(); shader != nullptr && shader->name() == Shader::kUIFadeName) {
      static const int fadeId = Shader::PropertyToID(Shader::kFadePropertyName);
      static const int opacityId = Shader::PropertyToID(Shader::kFadeOpacityPropertyName);
      const float fade = std::clamp(m->GetFloat(fadeId), 0.0f, 1.0f);
      // Opacity is stored as a percentage: fade 0.25 and opacity 80 multiply the alpha by 0.75 *
      // 0.8 = 0.6.
      const float opacity = std::clamp(m->GetFloat(opacityId) / 100.0f, 0.0f, 1.0f);
      c.a *= (1.0f - fade) * opacity;
    }
  }
  return c;
}

RectTransform* Graphic::rectTransform() const { return RectOf(gameObject()); }

Rect Graphic::GetPixelAdjustedRect() const {
  RectTransform* rt = rectTransform();
  const Rect r = rt->rect();
  const Canvas* canvas = rt->canvas();
  const float s = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  // Catches zero, negative and NaN scales before the divisions by s below.
  if (!(s > 0.0f)) return r;
  // Snap the corners as they land on the screen, then come back to canvas units.
  const Affine2D m = rt->localToScreen();
  const Vector2 lo = m.Apply({r.xMin(), r.yMin()});
  const Vector2 snappedLo{std::round(lo.x), std::round(lo.y)};
  // The size is rounded in screen pixels: at scale 1.5 a width of 10.2 covers 15.3 pixels, rounds
  // to 15 and comes back as 10.
  const float width = std::round(r.width * s) / s;
  const float height = std::round(r.height * s) / s;
  const Vector2 shift = (snappedLo - lo) * (1.0f / s);
  return {r.x + shift.x, r.y + shift.y, width, height};
}

void Graphic::Awake() { RectOf(gameObject()); }

}  // namespace engine::ui
