#include "ui/controls/df_scrollbar.h"

#include <algorithm>
#include <cmath>

void dfScrollbar::set_MinValue(float value) {
  if (value == minValue_) return;
  minValue_ = value;
  set_Value(value_);
  Invalidate();
}

void dfScrollbar::set_MaxValue(float value) {
  if (value == maxValue_) return;
  maxValue_ = value;
  set_Value(value_);
  Invalidate();
}

void dfScrollbar::set_ScrollSize(float value) {
  value = std::max(0.0f, value);
  if (value == scrollSize_) return;
  scrollSize_ = value;
  Invalidate();
}

void dfScrollbar::set_Value(float value) {
  const float clamped = std::max(minValue_, std::min(value, maxValue_));
  if (std::fabs(clamped - value_) <= 0.0f) return;
  value_ = clamped;
  Invalidate();
  ValueChanged.Invoke(this, value_);
}
