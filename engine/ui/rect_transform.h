#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle. Two anchor
// corners (fractions of the parent's rectangle) make the anchor rectangle; the element's
// size is the anchor rectangle's size plus sizeDelta; its pivot (a fraction of its own
// rectangle) sits at the anchor reference point (the anchor rectangle at the pivot's
// fraction) plus anchoredPosition. Everything is in canvas units (screen pixels divided by
// the canvas's scale factor) and computed on demand, so a resized screen or parent moves
// every anchored element at once.
//
// The object's Transform carries motion on top of the layout: its local position, scale
// and rotation apply around the pivot (tweens move, scale, shake and turn UI elements
// through it). An element with no RectTransform parent and a Canvas on its own object is
// a canvas root: its rectangle is the canvas's.
#include <array>

#include "engine/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/affine2d.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vector2 value) { anchorMin_ = value; }
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vector2 value) { anchorMax_ = value; }
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 value) { pivot_ = value; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void set_anchoredPosition(Vector2 value) { anchoredPosition_ = value; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vector2 value) { sizeDelta_ = value; }

  // Sets sizeDelta so the element is `size` big under its current anchors and parent.
  void SetSize(Vector2 size);
  // Both anchors at `anchor`, the pivot too, the element `size` big at `position` from it:
  // the usual way a builder places a fixed-size element.
  void Place(Vector2 anchor, Vector2 position, Vector2 size);
  // Anchors at the parent's corners, no offsets: the element fills its parent.
  void Stretch();

  // The element's rectangle in its own coordinates (the pivot at the origin).
  Rect rect() const;
  // The parent RectTransform, or null for a canvas root or a loose element.
  RectTransform* parentRect() const;
  // The canvas this element draws on (its own or its nearest ancestor's), or null.
  Canvas* canvas() const;
  // From this element's own coordinates to screen pixels (origin bottom-left).
  Affine2D localToScreen() const;
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  // Whether the screen point lies on the element's rectangle.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // The screen point in this element's own coordinates.
  Vector2 ScreenToLocal(Vector2 screenPoint) const;

 private:
  // The pivot's position in the parent's own coordinates.
  Vector2 PivotInParent(const Rect& parent) const;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100.0f, 100.0f};
};

// The RectTransform of `object`, added when it has none.
RectTransform* RectOf(GameObject* object);

}  // namespace engine::ui
