#pragma once
// The parts of a scrollbar a scroll panel drives: its range, the size of the visible
// part and the value, which stays within the range. ValueChanged is raised on a real
// change only.
#include "engine/event.h"
#include "ui/core/df_control.h"

class dfScrollbar : public dfControl {
 public:
  float get_MinValue() const { return minValue_; }
  void set_MinValue(float value);
  float get_MaxValue() const { return maxValue_; }
  void set_MaxValue(float value);
  float get_ScrollSize() const { return scrollSize_; }
  void set_ScrollSize(float value);
  float get_Value() const { return value_; }
  void set_Value(float value);

  dfPropertyChangedEvent<float> ValueChanged;

 private:
  float minValue_ = 0.0f;
  float maxValue_ = 100.0f;
  float scrollSize_ = 1.0f;
  float value_ = 0.0f;
};
