/*
 * Eases from a start to an end by scaling the distance between them with a curve of time. The
 * formulas share no state, so a result depends on the arguments alone. Callers holding a stored
 * type number get a function pointer from ForType and call it with start, end and time. The out
 * forms shift time so that it ends at 0, and the in-out forms join two half-size curves at the
 * midpoint.
 */
#include "engine/math/easing.h"

#include <array>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Sets how far the Back curves swing past their ends. Each PlusOne constant must stay exactly one
// above its partner: their difference of 1 is what makes the curve land on its end value.
constexpr float kBack = 1.70158f;
constexpr float kBackPlusOne = 2.70158f;
constexpr float kBackInOut = 2.5949094f;
constexpr float kBackInOutPlusOne = 3.5949094f;

float Pow2(float exponent) { return Mathf::Pow(2.0f, exponent); }

// The position in this list is the stored type number, so entries must not be reordered or
// inserted in the middle. A missing entry would leave a null pointer at the end.
constexpr std::array<Easing::Formula, Easing::kTypeCount> kTable = {
    &Easing::Linear,        &Easing::Spring,         &Easing::QuadEaseIn,     &Easing::QuadEaseOut,
    &Easing::QuadEaseInOut, &Easing::CubicEaseIn,    &Easing::CubicEaseOut,   &Easing::CubicEaseInOut,
    &Easing::QuartEaseIn,   &Easing::QuartEaseOut,   &Easing::QuartEaseInOut, &Easing::QuintEaseIn,
    &Easing::QuintEaseOut,  &Easing::QuintEaseInOut, &Easing::SineEaseIn,     &Easing::SineEaseOut,
    &Easing::SineEaseInOut, &Easing::ExpoEaseIn,     &Easing::ExpoEaseOut,    &Easing::ExpoEaseInOut,
    &Easing::CircEaseIn,    &Easing::CircEaseOut,    &Easing::CircEaseInOut,  &Easing::Bounce,
    &Easing::BackEaseIn,    &Easing::BackEaseOut,    &Easing::BackEaseInOut,
};

}  // namespace

Easing::Formula Easing::ForType(int type) {
  // Checked before the cast, which would turn a negative type into a huge index. Callers must be
  // ready for null.
  if (type < 0 || type >= kTypeCount) return nullptr;
  return kTable[static_cast<std::size_t>(type)];
}

float Easing::Linear(float s, float e, float t) { return Mathf::Lerp(s, e, t); }

// Corrects by a single turn, so the angles should lie within 360 degrees of each other. The result
// is not wrapped: 350 to 10 at t = 0.5 gives 350 + 20 * 0.5 = 360.
float Easing::AngleLerp(float s, float e, float t) {
  const float d = e - s;
  if (d < -180.0f) return s + (360.0f - s + e) * t;
  if (d > 180.0f) return s - (360.0f - e + s) * t;
  return s + d * t;
}

float Easing::Spring(float s, float e, float t) {
  // Needed because Pow with a negative base and the exponent 2.2 gives NaN once t passes 1.
  t = Mathf::Clamp01(t);
  const float k = (Mathf::Sin(t * kPi * (0.2f + 2.5f * t * t * t)) * Mathf::Pow(1.0f - t, 2.2f) + t) *
                  (1.0f + 1.2f * (1.0f - t));
  return s + (e - s) * k;
}

float Easing::QuadEaseIn(float s, float e, float t) { return s + (e - s) * t * t; }
// Equals 1 - (1 - t)^2 of the distance: t = 0.5 gives 0.75.
float Easing::QuadEaseOut(float s, float e, float t) { return s - (e - s) * t * (t - 2.0f); }
float Easing::QuadEaseInOut(float s, float e, float t) {
  const float h = (e - s) / 2.0f;
  const float u = 2.0f * t;
  if (u < 1.0f) return s + h * u * u;
  const float v = u - 1.0f;
  // Continues from the first half: v = 0 gives s + h, the midpoint, and v = 1 gives s + 2h, which
  // is e.
  return s - h * (v * (v - 2.0f) - 1.0f);
}

float Easing::CubicEaseIn(float s, float e, float t) { return s + (e - s) * t * t * t; }
float Easing::CubicEaseOut(float s, float e, float t) {
  // v runs from -1 to 0, so the cube plus 1 rises from 0 to 1; t = 0.5 gives 0.875.
  const float v = t - 1.0f;
  return s + (e - s) * (v * v * v + 1.0f);
}
float Easing::CubicEaseInOut(float s, float e, float t) {
  const float h = (e - s) / 2.0f;
  const float u = 2.0f * t;
  if (u < 1.0f) return s + h * u * u * u;
  const float w = u - 2.0f;
  return s + h * (w * w * w + 2.0f);
}

float Easing::QuartEaseIn(float s, float e, float t) { return s + (e - s) * t * t * t * t; }
float Easing::QuartEaseOut(float s, float e, float t) {
  const float v = t - 1.0f;
  // An even power loses the sign of v, so the term is subtracted here where the cubic and quintic
  // forms add it.
  return s - (e - s) * (v * v * v * v - 1.0f);
}
float Easing::QuartEaseInOut(float s, float e, float t) {
  const float h = (e - s) / 2.0f;
  const float u = 2.0f * t;
  if (u < 1.0f) return s + h * u * u * u * u;
  // w runs from -1 to 0: the bracket goes from -1 to -2, carrying the value from s + h to e.
  const float w = u - 2.0f;
  return s - h * (w * w * w * w - 2.0f);
}

float Easing::QuintEaseIn(float s, float e, float t) { return s + (e - s) * t * t * t * t * t; }
float Easing::QuintEaseOut(float s, float e, float t) {
  const float v = t - 1.0f;
  return s + (e - s) * (v * v * v * v * v + 1.0f);
}
float Easing::QuintEaseInOut(float s, float e, float t) {
  const float h = (e - s) / 2.0f;
  const float u = 2.0f * t;
  if (u < 1.0f) return s + h * u * u * u * u * u;
  const float w = u - 2.0f;
  return s + h * (w * w * w * w * w + 2.0f);
}

float Easing::SineEaseIn(float s, float e, float t) {
  const float d = e - s;
  return s + d - d * Mathf::Cos(t * kHalfPi);
}
float Easing::SineEaseOut(float s, float e, float t) { return s + (e - s) * Mathf::Sin(t * kHalfPi); }
float Easing::SineEaseInOut(float s, float e, float t) {
  return s - (e - s) / 2.0f * (Mathf::Cos(kPi * t) - 1.0f);
}

// At t = 0 the power is 2^-10, so the curve starts about a thousandth of the distance past s; at t
// = 1 it reaches e.
float Easing::ExpoEaseIn(float s, float e, float t) { return s + (e - s) * Pow2(10.0f * (t - 1.0f)); }
float Easing::ExpoEaseOut(float s, float e, float t) { return s + (e - s) * (1.0f - Pow2(-10.0f * t)); }
float Easing::ExpoEaseInOut(float s, float e, float t) {
  const float h = (e - s) / 2.0f;
  const float u = 2.0f * t;
  if (u < 1.0f) return s + h * Pow2(10.0f * (u - 1.0f));
  return s + h * (2.0f - Pow2(-10.0f * (u - 1.0f)));
}

// The square root needs t within -1..1; beyond that the result is NaN.
float Easing::CircEaseIn(float s, float e, float t) { return s - (e - s) * (Mathf::Sqrt(1.0f - t * t) - 1.0f); }
float Easing::CircEaseOut(float s, float e, float t) {
  const float v = t - 1.0f;
  return s + (e - s) * Mathf::Sqrt(1.0f - v * v);
}
float Easing::CircEaseInOut(float s, float e, float t) {
  const float h = (e - s) / 2.0f;
  const float u = 2.0f * t;
  if (u < 1.0f) return s - h * (Mathf::Sqrt(1.0f - u * u) - 1.0f);
  const float w = u - 2.0f;
  return s + h * (Mathf::Sqrt(1.0f - w * w) + 1.0f);
}

float Easing::Bounce(float s, float e, float t) {
  // Four parabolas of the same steepness. The first reaches 1 at t = 1/2.75, and the later ones
  // dip to 0.75, 0.9375 and 0.984375 before returning to 1, so the value touches the end at each
  // bounce.
  constexpr float k = 7.5625f;
  float b;
  if (t < 0.363636374f) {
    b = k * t * t;
  } else if (t < 0.727272749f) {
    const float v = t - 0.545454562f;
    b = k * v * v + 0.75f;
  } else if (static_cast<double>(t) < 2.5 / 2.75) {
    const float v = t - 0.818181813f;
    b = k * v * v + 0.9375f;
  } else {
    const float v = t - 0.954545438f;
    b = k * v * v + 0.984375f;
  }
  return s + (e - s) * b;
}

// Leaves the start..end range on purpose: at t = 0.5 the factor is 0.25 * (1.35079 - 1.70158),
// about -0.088.
float Easing::BackEaseIn(float s, float e, float t) { return s + (e - s) * t * t * (kBackPlusOne * t - kBack); }
float Easing::BackEaseOut(float s, float e, float t) {
  const float v = t - 1.0f;
  return s + (e - s) * (v * v * (kBackPlusOne * v + kBack) + 1.0f);
}
float Easing::BackEaseInOut(float s, float e, float t) {
  const float h = (e - s) / 2.0f;
  const float u = 2.0f * t;
  if (u < 1.0f) return s + h * u * u * (kBackInOutPlusOne * u - kBackInOut);
  const float w = u - 2.0f;
  return s + h * (w * w * (kBackInOutPlusOne * w + kBackInOut) + 2.0f);
}

float Easing::Punch(float amplitude, float value) {
  // The exact test matters at 1, where the formula would still leave about 0.00085 of the
  // amplitude. In between, the sine makes 3.33 swings while the power shrinks them.
  if (value == 0.0f || value == 1.0f) return 0.0f;
  return amplitude * Pow2(-10.0f * value) * Mathf::Sin(value * kTwoPi / 0.3f);
}

}  // namespace engine
