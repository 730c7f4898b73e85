#pragma once
// A slider: a value between a minimum and a maximum, optionally kept whole, set by
// pressing on the slider's rectangle and dragging along it. Value changed is raised once
// for every change of the value and never when a set leaves it as it was. The fill
// rectangle (anchored from the start) and the handle follow the value.
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider final : public Selectable {
 public:
  Slider() = default;
  Slider(const Slider&) = default;

  float minValue() const { return minValue_; }
  void set_minValue(float value);
  float maxValue() const { return maxValue_; }
  void set_maxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void set_wholeNumbers(bool value);
  float value() const { return value_; }
  // Clamped to the range (and rounded when whole); raises value changed when it changed.
  void set_value(float value);
  void SetValueWithoutNotify(float value);
  // The value as a fraction of the range (0 at the minimum).
  float normalizedValue() const;
  void set_normalizedValue(float value);

  SliderDirection direction() const { return direction_; }
  void set_direction(SliderDirection value) { direction_ = value; UpdateVisuals(); }
  RectTransform* fillRect() const { return fillRect_.get(); }
  void set_fillRect(RectTransform* value) { fillRect_ = value; UpdateVisuals(); }
  RectTransform* handleRect() const { return handleRect_.get(); }
  void set_handleRect(RectTransform* value) { handleRect_ = value; UpdateVisuals(); }

  UIEvent<float>& valueChanged() { return valueChanged_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  unsigned takes() const override { return Selectable::takes() | kDrag; }

 private:
  void Set(float value, bool notify);
  float Constrain(float value) const;
  void SetFromPointer(Vector2 screenPoint);
  void UpdateVisuals();
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  UIEvent<float> valueChanged_;
};

}  // namespace engine::ui
