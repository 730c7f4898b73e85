/*
 * Supplies the arithmetic that the generic dfTweenComponent needs for each value type: Evaluate
 * gives the value between two ends at a given time, and Offset applies a relative amount. Floats,
 * colours and vectors are handled channel by channel, byte colours add by way of float colours,
 * and rotations interpolate through Euler angles. The reflection blocks at the end then register
 * each class with its events and, where the type is supported, its start and end values.
 */
#include "ui/tweens/df_value_tweens.h"

#include <cmath>

#include "engine/reflection.h"

// A time past 1 overshoots: from 10 to 20 at time 1.2 the result is 22.
float dfTweenFloat::Evaluate(const float& start, const float& end, float time) const {
  return Lerp(start, end, time);
}
float dfTweenFloat::Offset(const float& value, const float& offset) const { return value + offset; }

engine::Color dfTweenColor::Evaluate(const engine::Color& start, const engine::Color& end, float time) const {
  return {Lerp(start.r, end.r, time), Lerp(start.g, end.g, time), Lerp(start.b, end.b, time),
          Lerp(start.a, end.a, time)};
}
// The sums are passed on unclamped, so a channel of 0.8 offset by 0.5 becomes 1.3.
engine::Color dfTweenColor::Offset(const engine::Color& value, const engine::Color& offset) const {
  return {value.r + offset.r, value.g + offset.g, value.b + offset.b, value.a + offset.a};
}

engine::Color32 dfTweenColor32::Evaluate(const engine::Color32& start, const engine::Color32& end,
                                         float time) const {
  return engine::Color32::Lerp(start, end, time);
}
engine::Color32 dfTweenColor32::Offset(const engine::Color32& value, const engine::Color32& offset) const {
  // Adding the bytes directly could wrap, with 200 + 100 ending as 44; the float sum lets the
  // conversion back stop at 255.
  const engine::Color a(value);
  const engine::Color b(offset);
  return engine::Color32(engine::Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a));
}

// Going from 350 to 10, x is -340, which wraps to a delta of 20, so halfway is 360 rather than
// 180. Going from 10 to 350, the delta of 340 becomes -20, and halfway is 0.
float dfTweenRotation::LerpAngle(float from, float to, float t) {
  const float x = to - from;
  // Subtracting the floored number of turns brings negative differences into 0..360 too, which a
  // plain remainder would leave negative. The clamp catches rounding at the edges.
  float delta = std::clamp(x - std::floor(x / 360.0f) * 360.0f, 0.0f, 360.0f);
  // Strictly greater, so a difference of exactly 180 keeps its positive direction.
  if (delta > 180.0f) delta -= 360.0f;
  // The result is not wrapped back: 350 to 10 ends at 370, which is the same orientation once
  // converted to a quaternion.
  return from + delta * t;
}
engine::Vector3 dfTweenRotation::LerpEuler(engine::Vector3 from, engine::Vector3 to, float t) {
  return {LerpAngle(from.x, to.x, t), LerpAngle(from.y, to.y, t), LerpAngle(from.z, to.z, t)};
}
// Each axis is interpolated on its own from the Euler angles of both ends. This is not a spherical
// interpolation, so the path can differ from the shortest arc between the two rotations.
engine::Quaternion dfTweenRotation::Evaluate(const engine::Quaternion& start, const engine::Quaternion& end,
                                             float time) const {
  return engine::Quaternion::Euler(LerpEuler(start.eulerAngles(), end.eulerAngles(), time));
}
engine::Quaternion dfTweenRotation::Offset(const engine::Quaternion& value,
                                           const engine::Quaternion& offset) const {
  // Quaternion products do not commute, so swapping the operands would give a different rotation.
  return value * offset;
}

engine::Vector2 dfTweenVector2::Evaluate(const engine::Vector2& start, const engine::Vector2& end,
                                         float time) const {
  return {Lerp(start.x, end.x, time), Lerp(start.y, end.y, time)};
}
engine::Vector2 dfTweenVector2::Offset(const engine::Vector2& value, const engine::Vector2& offset) const {
  return value + offset;
}

engine::Vector3 dfTweenVector3::Evaluate(const engine::Vector3& start, const engine::Vector3& end,
                                         float time) const {
  return {Lerp(start.x, end.x, time), Lerp(start.y, end.y, time), Lerp(start.z, end.z, time)};
}
engine::Vector3 dfTweenVector3::Offset(const engine::Vector3& value, const engine::Vector3& offset) const {
  return value + offset;
}

engine::Vector4 dfTweenVector4::Evaluate(const engine::Vector4& start, const engine::Vector4& end,
                                         float time) const {
  return {Lerp(start.x, end.x, time), Lerp(start.y, end.y, time), Lerp(start.z, end.z, time),
          Lerp(start.w, end.w, time)};
}
engine::Vector4 dfTweenVector4::Offset(const engine::Vector4& value, const engine::Vector4& offset) const {
  return value + offset;
}

namespace {

// The typed members every tween class carries: its events and its two values.
template <class Tween, class T>
void ReflectTween(engine::TypeBuilder<Tween>& r) {
  using Base = dfTweenComponent<T>;
  // The address of a member inherited from Base has a type naming Base; the casts here and below
  // turn it into a member pointer of the concrete class that the builder is typed on.
  r.Event("TweenStarted", static_cast<dfTweenNotification Tween::*>(&Base::TweenStarted));
  r.Event("TweenStopped", static_cast<dfTweenNotification Tween::*>(&Base::TweenStopped));
  r.Event("TweenPaused", static_cast<dfTweenNotification Tween::*>(&Base::TweenPaused));
  r.Event("TweenResumed", static_cast<dfTweenNotification Tween::*>(&Base::TweenResumed));
  r.Event("TweenReset", static_cast<dfTweenNotification Tween::*>(&Base::TweenReset));
  r.Event("TweenCompleted", static_cast<dfTweenNotification Tween::*>(&Base::TweenCompleted));
  // For a value type without reflection support the property calls are not instantiated, so the
  // class still compiles and registers its events alone.
  if constexpr (engine::detail::ValueTraits<T>::supported) {
    r.Property("StartValue", static_cast<const T& (Tween::*)() const>(&Base::get_StartValue),
               static_cast<void (Tween::*)(const T&)>(&Base::set_StartValue));
    r.Property("EndValue", static_cast<const T& (Tween::*)() const>(&Base::get_EndValue),
               static_cast<void (Tween::*)(const T&)>(&Base::set_EndValue));
  }
}

}  // namespace

// Each class names dfTweenComponentBase as its parent and skips the template in between, so the
// template's members must be registered again for every concrete class.
ENGINE_REFLECT(dfTweenFloat, dfTweenComponentBase) { ReflectTween<dfTweenFloat, float>(r); }
ENGINE_REFLECT(dfTweenColor, dfTweenComponentBase) { ReflectTween<dfTweenColor, engine::Color>(r); }
ENGINE_REFLECT(dfTweenColor32, dfTweenComponentBase) { ReflectTween<dfTweenColor32, engine::Color32>(r); }
ENGINE_REFLECT(dfTweenRotation, dfTweenComponentBase) { ReflectTween<dfTweenRotation, engine::Quaternion>(r); }
ENGINE_REFLECT(dfTweenVector2, dfTweenComponentBase) { ReflectTween<dfTweenVector2, engine::Vector2>(r); }
ENGINE_REFLECT(dfTweenVector3, dfTweenComponentBase) { ReflectTween<dfTweenVector3, engine::Vector3>(r); }
ENGINE_REFLECT(dfTweenVector4, dfTweenComponentBase) { ReflectTween<dfTweenVector4, engine::Vector4>(r); }
