#pragma once
// The range and step that a value control (the slider, the scrollbar) keeps its value
// in, read alike by both. What a change of them does to the value is each control's own:
// their setters differ.
#include <string_view>

class dfValueRange {
 public:
  // Sent up the object hierarchy after every accepted change of a value control's value.
  static constexpr std::string_view kValueChangedMessage = "OnValueChanged";

  float get_MinValue() const { return minValue_; }
  float get_MaxValue() const { return maxValue_; }
  float get_StepSize() const { return stepSize_; }

 protected:
  dfValueRange() = default;
  dfValueRange(const dfValueRange&) = default;
  dfValueRange& operator=(const dfValueRange&) = default;
  ~dfValueRange() = default;

  float minValue_ = 0.0f;
  float maxValue_ = 100.0f;
  float stepSize_ = 1.0f;
};
