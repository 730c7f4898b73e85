#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"

namespace engine::ui {
namespace {

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Below this speed (canvas units per second) a glide stops.
constexpr float kStopSpeed = 1.0f;

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return RectOf(gameObject());
}

Rect ScrollRect::ContentInView() const {
  RectTransform* content = content_.get();
  RectTransform* view = viewport();
  const auto corners = content->GetWorldCorners();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Vector3& c : corners) {
    const Vector2 p = view->ScreenToLocal({c.x, c.y});
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Rect::MinMaxRect(minX, minY, maxX, maxY);
}

Vector2 ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* content = content_.get();
  if (content == nullptr) return {};
  if (!horizontal_) delta.x = 0.0f;
  if (!vertical_) delta.y = 0.0f;
  const Rect c = ContentInView();
  const Rect v = viewport()->rect();
  Vector2 allowed = delta;
  Vector2 refused{};
  for (int axis = 0; axis < 2; ++axis) {
    // An axis that does not scroll is left where it is: the rule below that puts small
    // content at its edge pulled a narrow list sideways on every vertical move.
    if (!(axis == 0 ? horizontal_ : vertical_)) continue;
    const float cMin = axis == 0 ? c.xMin() : c.yMin();
    const float cMax = axis == 0 ? c.xMax() : c.yMax();
    const float vMin = axis == 0 ? v.xMin() : v.yMin();
    const float vMax = axis == 0 ? v.xMax() : v.yMax();
    float lo, hi;  // the range of moves that keeps the content over the viewport
    if (cMax - cMin > vMax - vMin) {
      lo = vMax - cMax;
      hi = vMin - cMin;
    } else {
      // Small content sits at the left or top edge.
      const float rest = axis == 0 ? vMin - cMin : vMax - cMax;
      lo = hi = rest;
    }
    const float want = AxisOf(delta, axis);
    const float got = std::clamp(want, lo, hi);
    Axis(allowed, axis) = got;
    Axis(refused, axis) = want - got;
  }
  if (allowed.x != 0.0f || allowed.y != 0.0f) {
    content->set_anchoredPosition(content->anchoredPosition() + allowed);
    valueChanged_.Invoke(normalizedPosition());
  }
  return refused;
}

float ScrollRect::Normalized(int axis) const {
  if (content_.get() == nullptr) return 0.0f;
  const Rect c = ContentInView();
  const Rect v = viewport()->rect();
  const float range = axis == 0 ? c.width - v.width : c.height - v.height;
  if (!(range > 0.0f)) return axis == 0 ? 0.0f : 1.0f;
  const float shown = axis == 0 ? v.xMin() - c.xMin() : v.yMin() - c.yMin();
  return shown / range;
}

void ScrollRect::SetNormalized(int axis, float value) {
  if (content_.get() == nullptr) return;
  const Rect c = ContentInView();
  const Rect v = viewport()->rect();
  const float range = axis == 0 ? c.width - v.width : c.height - v.height;
  if (!(range > 0.0f)) return;
  const float shown = axis == 0 ? v.xMin() - c.xMin() : v.yMin() - c.yMin();
  const float target = std::clamp(value, 0.0f, 1.0f) * range;
  Vector2 delta{};
  // Showing more of the far end moves the content back.
  Axis(delta, axis) = shown - target;
  // Only the asked axis moves, whether or not it scrolls by hand.
  const bool h = horizontal_, vert = vertical_;
  horizontal_ = axis == 0;
  vertical_ = axis == 1;
  const Ref<ScrollRect> self(this);
  MoveContent(delta);
  if (!self) return;
  horizontal_ = h;
  vertical_ = vert;
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
void ScrollRect::set_horizontalNormalizedPosition(float value) { SetNormalized(0, value); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::set_verticalNormalizedPosition(float value) { SetNormalized(1, value); }

void ScrollRect::set_normalizedPosition(Vector2 value) {
  const Ref<ScrollRect> self(this);
  SetNormalized(0, value.x);
  if (self) SetNormalized(1, value.y);
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  if (!isActiveAndEnabled()) return;
  dragging_ = true;
  velocity_ = {};
  // From the press, so the content keeps up with the pointer from where it went down.
  lastPointer_ = viewport()->ScreenToLocal(event.pressPosition);
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  if (!dragging_) return;
  const Vector2 now = viewport()->ScreenToLocal(event.position);
  const Vector2 delta = now - lastPointer_;
  lastPointer_ = now;
  const Ref<ScrollRect> self(this);
  const Vector2 refused = MoveContent(delta);
  if (!self) return;
  const float dt = Time::unscaledDeltaTime();
  if (dt > 0.0f) velocity_ = (delta - refused) * (1.0f / dt);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
  dragging_ = false;
  if (!glide_) velocity_ = {};
}

void ScrollRect::OnScroll(const PointerEvent& event) {
  if (!isActiveAndEnabled()) return;
  // Wheel up shows what is above: the content moves down.
  Vector2 delta{-event.scrollDelta.x * scrollSensitivity_, -event.scrollDelta.y * scrollSensitivity_};
  if (!vertical_ && horizontal_) delta = {delta.y, 0.0f};
  velocity_ = {};
  MoveContent(delta);
}

void ScrollRect::LateUpdate() {
  if (dragging_ || content_.get() == nullptr) return;
  if (velocity_.x == 0.0f && velocity_.y == 0.0f) return;
  const float dt = Time::unscaledDeltaTime();
  if (!(dt > 0.0f)) return;
  const Ref<ScrollRect> self(this);
  const Vector2 refused = MoveContent(velocity_ * dt);
  if (!self) return;
  // An end stops the glide along that axis.
  if (refused.x != 0.0f) velocity_.x = 0.0f;
  if (refused.y != 0.0f) velocity_.y = 0.0f;
  velocity_ *= std::pow(decelerationRate_, dt);
  if (std::hypot(velocity_.x, velocity_.y) < kStopSpeed) velocity_ = {};
}

}  // namespace engine::ui
