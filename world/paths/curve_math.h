#pragma once
// Curve mathematics for scene objects: Catmull-Rom splines through a point array (point,
// velocity, and a form that shares the parameter among the sections by chord length),
// cubic and quadratic Bezier curves (point and tangent), their debug drawing, and easing
// curves of seven types, each eased in, out or both.
//
// Precision is part of the contract: curve parameters and points are single precision;
// the easing operations take a double parameter, work in double and round to single
// precision where their formulas say (see curve_math.cpp). Half pi and pi are the single
// precision values widened to double.
//
// Nothing clamps its parameter. The Catmull-Rom operations need at least four points and
// a parameter that is not negative (std::out_of_range otherwise); an easing type outside
// 0..6 is a std::logic_error.
#include <span>

#include "engine/math/vector3.h"

// Easing curve types; a number outside the list is refused by the easing operations.
enum class EaseType : int { Step = 0, Linear = 1, Sine = 2, Quadratic = 3, Cubic = 4, Quartic = 5, Quintic = 6 };

class CurveMath {
 public:
  // The spline through p[1] .. p[n-2] (p[0] and p[n-1] only shape it), t from 0 to 1 over
  // its n - 3 sections.
  static engine::Vector3 CatmullRom(std::span<const engine::Vector3> points, float t);
  // Its derivative by the section's own parameter.
  static engine::Vector3 CatmullRomVelocity(std::span<const engine::Vector3> points, float t);
  // The spline with t shared among the sections in proportion to their chords. Where no
  // section takes t (t outside 0..1, coinciding points) it gives the end of the last
  // section.
  static engine::Vector3 CatmullRomArcLength(std::span<const engine::Vector3> points, float t);
  // 20 white segments of the spline and a blue line along its velocity at t.
  static void DrawCatmullRomGizmo(std::span<const engine::Vector3> points, float t);

  // The end points come first, the control points after them.
  static engine::Vector3 CubicBezier(const engine::Vector3& start, const engine::Vector3& end,
                                     const engine::Vector3& control1, const engine::Vector3& control2, float t);
  static engine::Vector3 CubicBezierTangent(const engine::Vector3& start, const engine::Vector3& end,
                                            const engine::Vector3& control1, const engine::Vector3& control2, float t);
  // Red control legs, 20 white segments and a blue tangent at t.
  static void DrawCubicBezierGizmo(const engine::Vector3& start, const engine::Vector3& end,
                                   const engine::Vector3& control1, const engine::Vector3& control2, float t);

  static float EaseIn(EaseType type, double t);
  static float EaseOut(EaseType type, double t);
  static float EaseInOut(EaseType type, double t);
  // The first type's in-out curve below t = 0.5, the second's from there.
  static float EaseInOut(EaseType first, EaseType second, double t);
  // Blends t toward the ease-in curve (amount above 0) or the ease-out curve (below 0) by
  // |amount|.
  static float Ease(EaseType type, double t, float amount);

  static float PowerEaseIn(int power, double t);
  static float PowerEaseOut(int power, double t);
  static float PowerEaseInOut(int power, double t);
  static float SineEaseIn(double t);
  static float SineEaseOut(double t);
  static float SineEaseInOut(double t);
};

class QuadraticBezier {
 public:
  static engine::Vector3 Point(const engine::Vector3& start, const engine::Vector3& end,
                               const engine::Vector3& control, float t);
  static engine::Vector3 Tangent(const engine::Vector3& start, const engine::Vector3& end,
                                 const engine::Vector3& control, float t);
  static void DrawGizmo(const engine::Vector3& start, const engine::Vector3& end, const engine::Vector3& control,
                        float t);
  // a + (b - a) t in double, rounded to single precision; not clamped.
  static float Lerp(float a, float b, double t);
};
