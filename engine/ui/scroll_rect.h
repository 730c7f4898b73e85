#pragma once
// A scroll rect shows a part of its content through its viewport (its own rectangle
// unless set). Dragging moves the content with the pointer, the wheel moves it by the
// scroll sensitivity per notch, and after a drag the content glides on, slowing by the
// deceleration rate (the fraction of speed left after a second). The content never
// leaves the viewport's edges: at either end it stops (and a glide with it). The content
// is expected to be a child of the viewport with no scale of its own between them.
//
// The scroll position is the fraction of the scrollable range: 0 shows the content's left
// (horizontal) or bottom (vertical) end, 1 its right or top end. Content no bigger than the
// viewport keeps its top-left corner at the viewport's.
#include "engine/behaviour.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ScrollRect final : public Behaviour, public PointerHandler {
 public:
  ScrollRect() = default;
  ScrollRect(const ScrollRect&) = default;

  RectTransform* content() const { return content_.get(); }
  void set_content(RectTransform* value) { content_ = value; }
  RectTransform* viewport() const;
  void set_viewport(RectTransform* value) { viewport_ = value; }
  bool horizontal() const { return horizontal_; }
  void set_horizontal(bool value) { horizontal_ = value; }
  bool vertical() const { return vertical_; }
  void set_vertical(bool value) { vertical_ = value; }
  bool glide() const { return glide_; }
  void set_glide(bool value) { glide_ = value; }
  float decelerationRate() const { return decelerationRate_; }
  void set_decelerationRate(float value) { decelerationRate_ = value; }
  // Canvas units per wheel notch.
  float scrollSensitivity() const { return scrollSensitivity_; }
  void set_scrollSensitivity(float value) { scrollSensitivity_ = value; }
  // Canvas units per second of the glide.
  Vector2 velocity() const { return velocity_; }
  void set_velocity(Vector2 value) { velocity_ = value; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void set_normalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const;
  void set_horizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float value);

  // Raised with the scroll position whenever the content moved.
  UIEvent<Vector2>& valueChanged() { return valueChanged_; }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;
  unsigned takes() const override { return kDrag | kScroll; }

  void LateUpdate() override;

 private:
  // The content's rectangle in the viewport's coordinates.
  Rect ContentInView() const;
  // Moves the content by `delta` (viewport units), kept inside the ends; returns the
  // part of the move that was refused on each axis.
  // Raises valueChanged, whose listener may destroy this rect at once: a caller checks
  // that it lives before it touches it again.
  Vector2 MoveContent(Vector2 delta);
  float Normalized(int axis) const;
  void SetNormalized(int axis, float value);
  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  bool glide_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 30.0f;
  Vector2 velocity_{};
  bool dragging_ = false;
  Vector2 lastPointer_{};
  UIEvent<Vector2> valueChanged_;
};

}  // namespace engine::ui
