#pragma once
// dfAnimatedValue<T>: a value that moves from a start to an end value over a length of
// real time, shaped by an easing formula. Reading it is what advances it: there is no
// per-frame update, so it keeps moving while the game is paused.
#include "engine/math/mathf.h"
#include "engine/time.h"
#include "ui/controls/animation/df_easing_functions.h"

template <class T>
class dfAnimatedValue {
 public:
  dfAnimatedValue()
      : startTime_(engine::Time::realtimeSinceStartup()),
        easingFunction_(&dfEasingFunctions::GetFunction(dfEasingType::Linear)) {}
  dfAnimatedValue(const T& start, const T& end, float length) : dfAnimatedValue() {
    startValue_ = start;
    endValue_ = end;
    length_ = length;
  }
  virtual ~dfAnimatedValue() = default;

  const T& get_StartValue() const { return startValue_; }
  void set_StartValue(const T& value) {
    startValue_ = value;
    Restart();
  }
  const T& get_EndValue() const { return endValue_; }
  void set_EndValue(const T& value) {
    endValue_ = value;
    Restart();
  }
  float get_Length() const { return length_; }
  void set_Length(float value) {
    length_ = value;
    Restart();
  }
  dfEasingType get_EasingType() const { return easingType_; }
  // Changes the shape of a running animation without restarting it.
  void set_EasingType(dfEasingType type) {
    easingType_ = type;
    easingFunction_ = &dfEasingFunctions::GetFunction(type);
  }
  bool get_IsDone() const { return isDone_; }

  T get_Value() {
    const float elapsed = engine::Time::realtimeSinceStartup() - startTime_;
    if (length_ <= elapsed) {
      isDone_ = true;
      return endValue_;
    }
    const float fraction = engine::Mathf::Clamp01(elapsed / length_);
    return Lerp(startValue_, endValue_, (*easingFunction_)(0.0f, 1.0f, fraction));
  }
  operator T() { return get_Value(); }  // NOLINT: reads like the value it animates

 // The interpolation its typed forms supply; it clamps the fraction to 0..1.
  virtual T Lerp(const T& start, const T& end, float time) const = 0;

 private:
  void Restart() {
    startTime_ = engine::Time::realtimeSinceStartup();
    isDone_ = false;
  }

  T startValue_{};
  T endValue_{};
  float length_ = 1.0f;
  float startTime_ = 0.0f;
  bool isDone_ = false;
  dfEasingType easingType_ = dfEasingType::Linear;
  // Cached for the run of the program by dfEasingFunctions.
  const dfEasingFunctions::EasingFunction* easingFunction_;
};
