#include "engine/ui/canvas_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void PaintTree(CanvasPainter& painter, const GameObject& node, const GameObject& root) {
  if (!node.activeInHierarchy()) return;
  // A canvas inside another draws in its own turn.
  if (&node != &root && node.GetComponent<Canvas>() != nullptr) return;
  for (std::size_t i = 0; i < node.componentCount(); ++i) {
    if (const auto* graphic = dynamic_cast<const Graphic*>(node.GetComponentAt(i)); graphic != nullptr) {
      if (graphic->enabled()) graphic->Paint(painter);
    }
  }
  const Transform* t = node.transform();
  for (int i = 0; i < t->childCount(); ++i) PaintTree(painter, *t->GetChild(i)->gameObject(), root);
}

}  // namespace

void CanvasPainter::FillRect(const Affine2D& toScreen, const Rect& rect, const Texture2D* texture, const Rect& uv,
                             const Color& tint, const Mask& mask, TextureUse use) {
  if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || target_.empty() || tint.a <= 0.0f) return;
  const int width = target_.width();
  const int height = target_.height();
  // Screen bounds of the four corners.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Vector2 corner : {Vector2{rect.xMin(), rect.yMin()}, Vector2{rect.xMax(), rect.yMin()},
                               Vector2{rect.xMin(), rect.yMax()}, Vector2{rect.xMax(), rect.yMax()}}) {
    const Vector2 p = toScreen.Apply(corner);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int x0 = std::clamp(static_cast<int>(std::floor(minX)), 0, width);
  const int x1 = std::clamp(static_cast<int>(std::ceil(maxX)), 0, width);
  const int y0 = std::clamp(static_cast<int>(std::floor(minY)), 0, height);
  const int y1 = std::clamp(static_cast<int>(std::ceil(maxY)), 0, height);
  const Affine2D toLocal = toScreen.Inverse();
  const bool textured = texture != nullptr && texture->width() > 0 && texture->height() > 0;
  for (int sy = y0; sy < y1; ++sy) {
    // Screen rows count up from the bottom, image rows down from the top.
    engine::Rgba8* row = &target_.at(0, height - 1 - sy);
    for (int sx = x0; sx < x1; ++sx) {
      const Vector2 local = toLocal.Apply({static_cast<float>(sx) + 0.5f, static_cast<float>(sy) + 0.5f});
      const float fx = (local.x - rect.x) / rect.width;
      const float fy = (local.y - rect.y) / rect.height;
      if (fx < 0.0f || fx >= 1.0f || fy < 0.0f || fy >= 1.0f) continue;
      if (mask && !mask(fx, fy)) continue;
      Color c = tint;
      if (textured) {
        const Color texel = static_cast<Color>(texture->SampleNearest(uv.x + fx * uv.width, uv.y + fy * uv.height));
        if (use == TextureUse::AlphaOnly) {
          c.a *= texel.a;
        } else {
          c *= texel;
        }
      }
      if (c.a <= 0.0f) continue;
      engine::Rgba8& px = row[sx];
      const float a = std::min(c.a, 1.0f);
      const auto blend = [a](std::uint8_t under, float over) {
        return ToByte(over * a + (static_cast<float>(under) / 255.0f) * (1.0f - a));
      };
      px = {blend(px.r, c.r), blend(px.g, c.g), blend(px.b, c.b),
            ToByte(a + (static_cast<float>(px.a) / 255.0f) * (1.0f - a))};
    }
  }
}

void CanvasPainter::PaintCanvas(const Canvas& canvas) { PaintTree(*this, *canvas.gameObject(), *canvas.gameObject()); }

void CanvasPainter::PaintAll(engine::Image& target) {
  CanvasPainter painter(target);
  for (const Canvas* canvas : Canvas::InDrawOrder()) {
    if (canvas->isActiveAndEnabled()) painter.PaintCanvas(*canvas);
  }
}

}  // namespace engine::ui
