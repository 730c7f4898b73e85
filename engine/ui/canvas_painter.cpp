#include "engine/ui/canvas_painter.h"

#include "engine/game_object.h"
#include "engine/render/draw_list.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

// Meshes the canvases' passes point at, reused from frame to frame; kept for the
// program's life, as a list may still be drawn while objects are torn down.
OverlayMeshPool& MeshPool() {
  static auto* pool = new OverlayMeshPool();
  return *pool;
}

// The graphics a canvas draws, in hierarchy order.
void Collect(const GameObject& node, const GameObject& root, std::vector<const Graphic*>& out) {
  if (!node.activeInHierarchy()) return;
  // A canvas inside another draws in its own turn.
  if (&node != &root && node.GetComponent<Canvas>() != nullptr) return;
  for (std::size_t i = 0; i < node.componentCount(); ++i) {
    if (const auto* graphic = dynamic_cast<const Graphic*>(node.GetComponentAt(i)); graphic != nullptr) {
      if (graphic->enabled()) out.push_back(graphic);
    }
  }
  const Transform* t = node.transform();
  for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject(), root, out);
}

}  // namespace

CanvasPainter::CanvasPainter(const DrawList& list)
    : halfWidth_(static_cast<float>(list.width()) * 0.5f),
      halfHeight_(static_cast<float>(list.height()) * 0.5f) {}

Vector3 CanvasPainter::View(Vector2 screen) const { return {screen.x - halfWidth_, screen.y - halfHeight_, 1.0f}; }

void CanvasPainter::FillRect(const Affine2D& toScreen, const Rect& rect, const Texture2D* texture, const Rect& uv,
                             const Color& tint) {
  static constexpr Vector2 kCorners[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  FillFan(toScreen, rect, texture, uv, tint, kCorners);
}

void CanvasPainter::FillFan(const Affine2D& toScreen, const Rect& rect, const Texture2D* texture, const Rect& uv,
                            const Color& tint, std::span<const Vector2> points) {
  if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || points.size() < 3 || !(tint.a > 0.0f)) return;
  if (texture != nullptr && (texture->width() <= 0 || texture->height() <= 0)) texture = nullptr;
  OverlayBatch& batch = batches_.For(texture);
  const int base = static_cast<int>(batch.vertices.size());
  const Color32 colour(tint);  // clamped to 0..1
  for (const Vector2 f : points) {
    batch.vertices.push_back(View(toScreen.Apply({rect.x + f.x * rect.width, rect.y + f.y * rect.height})));
    batch.uvs.push_back({uv.x + f.x * uv.width, uv.y + f.y * uv.height});
    batch.colours.push_back(colour);
  }
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    batch.triangles.insert(batch.triangles.end(), {base, base + i, base + i + 1});
  }
}

void CanvasPainter::RecordAll(DrawList& list) {
  std::vector<const Canvas*> canvases;
  for (const Canvas* canvas : Canvas::InDrawOrder()) {
    if (canvas->isActiveAndEnabled()) canvases.push_back(canvas);
  }
  if (canvases.empty()) return;
  std::vector<std::vector<const Graphic*>> graphics(canvases.size());
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    Collect(*canvases[i]->gameObject(), *canvases[i]->gameObject(), graphics[i]);
  }
  // Every text's glyphs first: a font texture that grows moves the glyphs packed before,
  // and the list is drawn only after all of it is recorded.
  for (const auto& inCanvas : graphics) {
    for (const Graphic* graphic : inCanvas) {
      if (const auto* text = dynamic_cast<const Text*>(graphic); text != nullptr) text->RequestGlyphs();
    }
  }
  MeshPool().Rewind();
  const auto width = static_cast<float>(list.width());
  const auto height = static_cast<float>(list.height());
  for (const auto& inCanvas : graphics) {
    if (inCanvas.empty()) continue;
    list.AddPass(OverlayPass(width, height));
    CanvasPainter painter(list);
    for (const Graphic* graphic : inCanvas) graphic->Paint(painter);
    painter.batches_.Flush(list, MeshPool());
  }
}

}  // namespace engine::ui
