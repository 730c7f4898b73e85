#pragma once
// The toolkit's easing library: each formula by name, and a function object per easing
// type (GetFunction) that animated values and tweens keep and call every frame. The
// formulas and the fixed table from type to formula live in engine/math/easing.h.
#include <vector>

#include "engine/math/easing.h"

// Numbers are stored by animated values and tweens: never renumber.
enum class dfEasingType : int {
  Linear = 0,
  Spring = 1,
  QuadEaseIn = 2,
  QuadEaseOut = 3,
  QuadEaseInOut = 4,
  CubicEaseIn = 5,
  CubicEaseOut = 6,
  CubicEaseInOut = 7,
  QuartEaseIn = 8,
  QuartEaseOut = 9,
  QuartEaseInOut = 10,
  QuintEaseIn = 11,
  QuintEaseOut = 12,
  QuintEaseInOut = 13,
  SineEaseIn = 14,
  SineEaseOut = 15,
  SineEaseInOut = 16,
  ExpoEaseIn = 17,
  ExpoEaseOut = 18,
  ExpoEaseInOut = 19,
  CircEaseIn = 20,
  CircEaseOut = 21,
  CircEaseInOut = 22,
  Bounce = 23,
  BackEaseIn = 24,
  BackEaseOut = 25,
  BackEaseInOut = 26,
};

class dfEasingFunctions {
 public:
  using Formula = engine::Easing::Formula;

  // A callable list of formulas: invoking it calls each member in order and answers the
  // last one's result (0 when empty).
  class EasingFunction {
   public:
    EasingFunction() = default;
    explicit EasingFunction(Formula formula) { members_.push_back(formula); }
    float operator()(float start, float end, float time) const {
      float result = 0.0f;
      for (Formula formula : members_) result = formula(start, end, time);
      return result;
    }
    float Invoke(float start, float end, float time) const { return (*this)(start, end, time); }
    // Appends the other list's members (multicast combination).
    void Combine(const EasingFunction& other) {
      members_.insert(members_.end(), other.members_.begin(), other.members_.end());
    }
    const std::vector<Formula>& Members() const { return members_; }

   private:
    std::vector<Formula> members_;
  };

  // The cached function object of the type (made on first request, kept for the run of
  // the program). A type outside 0..26 raises a not-implemented error.
  static const EasingFunction& GetFunction(dfEasingType type);

  static float Linear(float s, float e, float t) { return engine::Easing::Linear(s, e, t); }
  static float AngleLerp(float s, float e, float t) { return engine::Easing::AngleLerp(s, e, t); }
  static float Spring(float s, float e, float t) { return engine::Easing::Spring(s, e, t); }
  static float QuadEaseIn(float s, float e, float t) { return engine::Easing::QuadEaseIn(s, e, t); }
  static float QuadEaseOut(float s, float e, float t) { return engine::Easing::QuadEaseOut(s, e, t); }
  static float QuadEaseInOut(float s, float e, float t) { return engine::Easing::QuadEaseInOut(s, e, t); }
  static float CubicEaseIn(float s, float e, float t) { return engine::Easing::CubicEaseIn(s, e, t); }
  static float CubicEaseOut(float s, float e, float t) { return engine::Easing::CubicEaseOut(s, e, t); }
  static float CubicEaseInOut(float s, float e, float t) { return engine::Easing::CubicEaseInOut(s, e, t); }
  static float QuartEaseIn(float s, float e, float t) { return engine::Easing::QuartEaseIn(s, e, t); }
  static float QuartEaseOut(float s, float e, float t) { return engine::Easing::QuartEaseOut(s, e, t); }
  static float QuartEaseInOut(float s, float e, float t) { return engine::Easing::QuartEaseInOut(s, e, t); }
  static float QuintEaseIn(float s, float e, float t) { return engine::Easing::QuintEaseIn(s, e, t); }
  static float QuintEaseOut(float s, float e, float t) { return engine::Easing::QuintEaseOut(s, e, t); }
  static float QuintEaseInOut(float s, float e, float t) { return engine::Easing::QuintEaseInOut(s, e, t); }
  static float SineEaseIn(float s, float e, float t) { return engine::Easing::SineEaseIn(s, e, t); }
  static float SineEaseOut(float s, float e, float t) { return engine::Easing::SineEaseOut(s, e, t); }
  static float SineEaseInOut(float s, float e, float t) { return engine::Easing::SineEaseInOut(s, e, t); }
  static float ExpoEaseIn(float s, float e, float t) { return engine::Easing::ExpoEaseIn(s, e, t); }
  static float ExpoEaseOut(float s, float e, float t) { return engine::Easing::ExpoEaseOut(s, e, t); }
  static float ExpoEaseInOut(float s, float e, float t) { return engine::Easing::ExpoEaseInOut(s, e, t); }
  static float CircEaseIn(float s, float e, float t) { return engine::Easing::CircEaseIn(s, e, t); }
  static float CircEaseOut(float s, float e, float t) { return engine::Easing::CircEaseOut(s, e, t); }
  static float CircEaseInOut(float s, float e, float t) { return engine::Easing::CircEaseInOut(s, e, t); }
  static float Bounce(float s, float e, float t) { return engine::Easing::Bounce(s, e, t); }
  static float BackEaseIn(float s, float e, float t) { return engine::Easing::BackEaseIn(s, e, t); }
  static float BackEaseOut(float s, float e, float t) { return engine::Easing::BackEaseOut(s, e, t); }
  static float BackEaseInOut(float s, float e, float t) { return engine::Easing::BackEaseInOut(s, e, t); }
  static float Punch(float amplitude, float value) { return engine::Easing::Punch(amplitude, value); }
};
