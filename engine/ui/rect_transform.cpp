/*
 * Works out where a UI element lies by walking up its parents on every call, with no cached
 * result. Sizes come down the chain through rect(), positions through localToScreen(), and the
 * corners, hit test and point conversion build on these two. Both recursions end where
 * parentRect() gives null, at a canvas root or a loose element.
 */
#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"

namespace engine::ui {
namespace {

// The transform's own motion (position, rotation, scale) as a 2D map.
Affine2D MotionOf(const Transform& t) {
  const Vector3 scale = t.localScale();
  // Rotating the scaled axes and then dropping z means a turn about x or y foreshortens the
  // element.
  const Vector3 right = t.localRotation() * Vector3(scale.x, 0.0f, 0.0f);
  const Vector3 up = t.localRotation() * Vector3(0.0f, scale.y, 0.0f);
  const Vector3 move = t.localPosition();
  return {right.x, right.y, up.x, up.y, move.x, move.y};
}

}  // namespace

RectTransform* RectOf(GameObject* object) {
  if (auto* existing = object->GetComponent<RectTransform>()) return existing;
  return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform()->parent();
  if (parent == nullptr) return nullptr;
  // A canvas on the object cuts it off from any RectTransform above, so a nested canvas is laid
  // out as its own root.
  if (gameObject()->GetComponent<Canvas>() != nullptr) return nullptr;
  return parent->gameObject()->GetComponent<RectTransform>();
}

Canvas* RectTransform::canvas() const {
  for (Transform* node = transform(); node != nullptr; node = node->parent()) {
    if (auto* found = node->gameObject()->GetComponent<Canvas>()) return found;
    // Tested after the canvas lookup, so a canvas on an object without a RectTransform is still
    // found, but nothing above that object is.
    if (node->gameObject()->GetComponent<RectTransform>() == nullptr) return nullptr;
  }
  return nullptr;
}

Rect RectTransform::rect() const {
  if (RectTransform* parent = parentRect()) {
    const Rect p = parent->rect();
    // In a 200 wide parent, anchors 0 and 1 with sizeDelta -20 give a width of 180; with equal
    // anchors the parent's size drops out.
    const Vector2 size{(anchorMax_.x - anchorMin_.x) * p.width + sizeDelta_.x,
                       (anchorMax_.y - anchorMin_.y) * p.height + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  }
  if (Canvas* own = gameObject()->GetComponent<Canvas>()) {
    const Vector2 size = own->size();
    return {0.0f, 0.0f, size.x, size.y};
  }
  return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
}

Vector2 RectTransform::PivotInParent(const Rect& p) const {
  const float x0 = p.x + anchorMin_.x * p.width;
  const float y0 = p.y + anchorMin_.y * p.height;
  const float x1 = p.x + anchorMax_.x * p.width;
  const float y1 = p.y + anchorMax_.y * p.height;
  return {x0 + (x1 - x0) * pivot_.x + anchoredPosition_.x, y0 + (y1 - y0) * pivot_.y + anchoredPosition_.y};
}

void RectTransform::SetSize(Vector2 size) {
  Rect p;
  if (RectTransform* parent = parentRect()) p = parent->rect();
  sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * p.width, size.y - (anchorMax_.y - anchorMin_.y) * p.height};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
  anchorMin_ = anchorMax_ = pivot_ = anchor;
  anchoredPosition_ = position;
  sizeDelta_ = size;
}

void RectTransform::Stretch() {
  anchorMin_ = {0.0f, 0.0f};
  anchorMax_ = {1.0f, 1.0f};
  anchoredPosition_ = {};
  sizeDelta_ = {};
}

Affine2D RectTransform::localToScreen() const {
  if (RectTransform* parent = parentRect()) {
    const Vector2 at = PivotInParent(parent->rect());
    const Affine2D place{1.0f, 0.0f, 0.0f, 1.0f, at.x, at.y};
    // Applied right to left: motion about the pivot, the shift to the pivot's place in the parent,
    // then the parent's map. Swapping the first two would turn and scale the element about the
    // parent's origin.
    return parent->localToScreen() * place * MotionOf(*transform());
  }
  if (Canvas* own = gameObject()->GetComponent<Canvas>()) {
    const float s = own->scaleFactor();
    return {s, 0.0f, 0.0f, s, 0.0f, 0.0f};
  }
  return MotionOf(*transform());
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Affine2D m = localToScreen();
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  std::array<Vector3, 4> out;
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = m.Apply(corners[i]);
    out[static_cast<std::size_t>(i)] = Vector3(p.x, p.y, 0.0f);
  }
  return out;
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const { return localToScreen().Inverse().Apply(screenPoint); }

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  // Testing in local coordinates keeps the check right for a rotated element; points on the edges
  // count as inside.
  const Vector2 p = ScreenToLocal(screenPoint);
  const Rect r = rect();
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

}  // namespace engine::ui
