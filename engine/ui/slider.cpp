/*
 * Turns a pointer position or a set value into a constrained slider value and lays out the fill
 * and handle from it. Pointer input becomes a fraction along the slider, then a value, and goes
 * through Set() like any other change. The visuals are updated before listeners run, so a listener
 * sees them matching the new value.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"

namespace engine::ui {

void Slider::set_minValue(float value) {
  minValue_ = value;
  Set(value_, true);
  // Needed even when Set() returns early: an unchanged value still sits at a different fraction of
  // the new range.
  UpdateVisuals();
}

void Slider::set_maxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::set_wholeNumbers(bool value) {
  wholeNumbers_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::set_value(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::Constrain(float value) const {
  // Sorting the bounds keeps std::clamp valid while the minimum is above the maximum. Moving 0..1
  // to 5..10 minimum first passes through 5 and 1, so a value of 0 becomes 1, then 5.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  if (std::isnan(value)) value = lo;
  value = std::clamp(value, lo, hi);
  if (wholeNumbers_) value = std::round(value);
  return value;
}

void Slider::Set(float value, bool notify) {
  const float next = Constrain(value);
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) valueChanged_.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::set_normalizedValue(float value) { set_value(minValue_ + (maxValue_ - minValue_) * value); }

void Slider::SetFromPointer(Vector2 screenPoint) {
  RectTransform* rt = RectOf(gameObject());
  const Vector2 local = rt->ScreenToLocal(screenPoint);
  const Rect r = rt->rect();
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const float length = vertical ? r.height : r.width;
  if (!(std::fabs(length) > 0.0f)) return;
  float t = vertical ? (local.y - r.y) / r.height : (local.x - r.x) / r.width;
  // The fraction is measured from the left or bottom, so reversed directions flip it: a press at
  // 0.25 of a right-to-left slider gives 0.75.
  if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom) t = 1.0f - t;
  set_normalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (interactable() && isActiveAndEnabled()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (interactable() && isActiveAndEnabled()) SetFromPointer(event.position);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    float& start = vertical ? lo.y : lo.x;
    float& end = vertical ? hi.y : hi.x;
    if (reversed) {
      // At a normalized value of 0.3 a reversed fill spans anchors 0.7 to 1, a forward one 0 to
      // 0.3.
      start = 1.0f - n;
    } else {
      end = n;
    }
    fill->set_anchorMin(lo);
    fill->set_anchorMax(hi);
  }
  if (RectTransform* handle = handleRect_.get()) {
    const float at = reversed ? 1.0f - n : n;
    // Starts from the handle's own anchors so that those across the slider stay as they were set.
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    if (vertical) {
      lo.y = hi.y = at;
    } else {
      lo.x = hi.x = at;
    }
    handle->set_anchorMin(lo);
    handle->set_anchorMax(hi);
  }
}

}  // namespace engine::ui
