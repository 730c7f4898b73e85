#pragma once
// Records canvases into a frame's draw list: each enabled canvas on an active object
// becomes one overlay pass (screen pixels from the bottom-left corner, one unit a pixel),
// in the canvases' drawing order, so the software renderer and the OpenGL window draw
// them from the same list. Every element is geometry in its own coordinates mapped onto
// the screen by its affine map: textured, tinted through its vertex colours and
// alpha-blended over what the cameras drew. Runs of elements with the same texture share
// one mesh.
#include <span>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/overlay_batches.h"
#include "engine/render/texture2d.h"
#include "engine/ui/affine2d.h"

namespace engine::ui {

class Canvas;

class CanvasPainter {
 public:
  // Records for an overlay pass of `list` (its size places the geometry).
  explicit CanvasPainter(const DrawList& list);
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;

  // Draws `rect` (element coordinates) through `toScreen`; `uv` is the part of `texture`
  // it shows (null texture: plain colour).
  void FillRect(const Affine2D& toScreen, const Rect& rect, const Texture2D* texture, const Rect& uv,
                const Color& tint);
  // Draws the polygon `points` (fractions 0..1 of `rect`, each mapped into `uv` alike) as
  // a fan of triangles around its first point; any polygon every edge of which that
  // point sees whole, as a sweep from a centre is.
  void FillFan(const Affine2D& toScreen, const Rect& rect, const Texture2D* texture, const Rect& uv,
               const Color& tint, std::span<const Vector2> points);

  // Every canvas, in drawing order, a pass each; what the frame's recording calls after
  // the cameras. The meshes are reused by the next call, so a list stays valid until then.
  static void RecordAll(DrawList& list);

 private:
  // Screen pixels to the overlay pass's view space (origin at the screen's centre).
  Vector3 View(Vector2 screen) const;

  float halfWidth_, halfHeight_;
  OverlayBatches batches_;
};

}  // namespace engine::ui
