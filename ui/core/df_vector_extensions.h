/*
 * Offers stateless helpers that return a new vector and leave their argument alone. Each rounding
 * method works on one component at a time, passing it through an int, so components must lie
 * within int range. Quantize and WrapAngles share the private Snap and WrapAngle, which hold the
 * arithmetic for a single component.
 */
#pragma once
// Component-wise scaling, rounding and snapping of vectors; the rounded results are whole
// numbers stored back as floats.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

class dfVectorExtensions {
 public:
  static engine::Vector2 Scale(engine::Vector2 v, float x, float y) { return {v.x * x, v.y * y}; }
  static engine::Vector3 Scale(engine::Vector3 v, float x, float y, float z) { return {v.x * x, v.y * y, v.z * z}; }
  // Rounds towards negative infinity: -1.2 gives -2, not -1.
  static engine::Vector2 Floor(engine::Vector2 v) {
    return {static_cast<float>(engine::Mathf::FloorToInt(v.x)), static_cast<float>(engine::Mathf::FloorToInt(v.y))};
  }
  static engine::Vector3 Floor(engine::Vector3 v) {
    return {static_cast<float>(engine::Mathf::FloorToInt(v.x)), static_cast<float>(engine::Mathf::FloorToInt(v.y)),
            static_cast<float>(engine::Mathf::FloorToInt(v.z))};
  }
  // Returns floats despite its name; -1.2 gives -1.
  static engine::Vector2 CeilToInt(engine::Vector2 v) {
    return {static_cast<float>(engine::Mathf::CeilToInt(v.x)), static_cast<float>(engine::Mathf::CeilToInt(v.y))};
  }
  static engine::Vector3 CeilToInt(engine::Vector3 v) {
    return {static_cast<float>(engine::Mathf::CeilToInt(v.x)), static_cast<float>(engine::Mathf::CeilToInt(v.y)),
            static_cast<float>(engine::Mathf::CeilToInt(v.z))};
  }
  // Halves go to the even neighbour.
  static engine::Vector2 RoundToInt(engine::Vector2 v) {
    return {static_cast<float>(engine::Mathf::RoundToInt(v.x)), static_cast<float>(engine::Mathf::RoundToInt(v.y))};
  }
  static engine::Vector3 RoundToInt(engine::Vector3 v) {
    return {static_cast<float>(engine::Mathf::RoundToInt(v.x)), static_cast<float>(engine::Mathf::RoundToInt(v.y)),
            static_cast<float>(engine::Mathf::RoundToInt(v.z))};
  }
  // Nearest multiple of a positive step per component.
  static engine::Vector2 Quantize(engine::Vector2 v, float step) { return {Snap(v.x, step), Snap(v.y, step)}; }
  static engine::Vector3 Quantize(engine::Vector3 v, float step) {
    return {Snap(v.x, step), Snap(v.y, step), Snap(v.z, step)};
  }

  // One NaN component is enough.
  static bool IsNaN(engine::Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
  // One step each way per component: below 0 gains 360, then 360 or more loses 360 (so
  // -30 gives 330 and 720 gives 360).
  static engine::Vector3 WrapAngles(engine::Vector3 v) {
    return {WrapAngle(v.x), WrapAngle(v.y), WrapAngle(v.z)};
  }

 private:
  static float WrapAngle(float a) {
    if (a < 0.0f) a += 360.0f;
    // Must follow the first test rather than be its alternative: a tiny negative angle plus 360
    // can round to exactly 360, which this brings to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
  }
  // With step 5, 7 becomes 1.4 steps, rounds to 1 and gives 5. Ties go to the even multiple, so
  // 7.5 and 12.5 both give 10.
  static float Snap(float c, float step) { return static_cast<float>(engine::Mathf::RoundToInt(c / step)) * step; }
};
