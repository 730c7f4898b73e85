#pragma once
// The typed animated values: each supplies the interpolation of its value kind. Every
// interpolation clamps its fraction, so an overshooting easing formula is cut at the
// start and end values. A plain value converts into an animated value that is complete
// from the start and always reports that value.
#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "ui/tweens/df_animated_value.h"

namespace df_animated_detail {

// One typed value: the interpolation is the policy's static Lerp.
template <class T, class Policy>
class TypedAnimatedValue : public dfAnimatedValue<T> {
 public:
  TypedAnimatedValue(const T& start, const T& end, float length) : dfAnimatedValue<T>(start, end, length) {}
  TypedAnimatedValue(const T& value) : dfAnimatedValue<T>(value, value, 0.0f) {}  // NOLINT: implicit by design

  T Lerp(const T& start, const T& end, float time) const override {
    return Policy::Lerp(start, end, engine::Mathf::Clamp01(time));
  }
};

struct ColorLerp {
  static engine::Color Lerp(const engine::Color& s, const engine::Color& e, float t) {
    return engine::Color::Lerp(s, e, t);
  }
};
struct Color32Lerp {
  // Through float colours; back to bytes clamped and truncated (127.5 gives 127).
  static engine::Color32 Lerp(const engine::Color32& s, const engine::Color32& e, float t) {
    return engine::Color32(engine::Color::Lerp(engine::Color(s), engine::Color(e), t));
  }
};
struct FloatLerp {
  static float Lerp(float s, float e, float t) { return engine::Mathf::Lerp(s, e, t); }
};
struct IntLerp {
  // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
  static int Lerp(int s, int e, float t) {
    return engine::Mathf::RoundToInt(engine::Mathf::Lerp(static_cast<float>(s), static_cast<float>(e), t));
  }
};
struct QuaternionLerp {
  static engine::Quaternion Lerp(const engine::Quaternion& s, const engine::Quaternion& e, float t) {
    return engine::Quaternion::Lerp(s, e, t);
  }
};
template <class V>
struct VectorLerp {
  static V Lerp(const V& s, const V& e, float t) { return V::Lerp(s, e, t); }
};

}  // namespace df_animated_detail

class dfAnimatedColor : public df_animated_detail::TypedAnimatedValue<engine::Color, df_animated_detail::ColorLerp> {
  using TypedAnimatedValue::TypedAnimatedValue;
};
class dfAnimatedColor32
    : public df_animated_detail::TypedAnimatedValue<engine::Color32, df_animated_detail::Color32Lerp> {
  using TypedAnimatedValue::TypedAnimatedValue;
};
class dfAnimatedFloat : public df_animated_detail::TypedAnimatedValue<float, df_animated_detail::FloatLerp> {
  using TypedAnimatedValue::TypedAnimatedValue;
};
class dfAnimatedInt : public df_animated_detail::TypedAnimatedValue<int, df_animated_detail::IntLerp> {
  using TypedAnimatedValue::TypedAnimatedValue;
};
class dfAnimatedQuaternion
    : public df_animated_detail::TypedAnimatedValue<engine::Quaternion, df_animated_detail::QuaternionLerp> {
  using TypedAnimatedValue::TypedAnimatedValue;
};
class dfAnimatedVector2
    : public df_animated_detail::TypedAnimatedValue<engine::Vector2, df_animated_detail::VectorLerp<engine::Vector2>> {
  using TypedAnimatedValue::TypedAnimatedValue;
};
class dfAnimatedVector3
    : public df_animated_detail::TypedAnimatedValue<engine::Vector3, df_animated_detail::VectorLerp<engine::Vector3>> {
  using TypedAnimatedValue::TypedAnimatedValue;
};
class dfAnimatedVector4
    : public df_animated_detail::TypedAnimatedValue<engine::Vector4, df_animated_detail::VectorLerp<engine::Vector4>> {
  using TypedAnimatedValue::TypedAnimatedValue;
};
