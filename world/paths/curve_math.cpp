/*
 * Evaluates splines, Bezier curves and easing curves as pure functions; only the gizmo operations
 * have an effect outside, through the debug drawing. A spline call first finds the section its
 * parameter falls in, then applies one cubic formula to that section's four neighbouring points.
 * The gizmo operations sample the same public point functions that callers use, so the drawing
 * shows what callers get. Easing selects a formula by type, and the power variants build the same
 * shapes from an integer exponent. Where a value is rounded from double to float affects the last
 * digits, so regrouping an expression can change results.
 */
#include "world/paths/curve_math.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/gizmos.h"
#include "engine/math/color.h"

using engine::Vector3;

namespace {

// Half pi and pi as single-precision values, widened.
constexpr double kHalfPi = static_cast<double>(1.57079637f);
constexpr double kPi = static_cast<double>(3.14159274f);
constexpr int kGizmoSegments = 20;

const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Marks each place where an easing result drops from double to single precision.
float F(double x) { return static_cast<float>(x); }

// Step and Linear are the same curve eased in, out or both.
float Unshaped(EaseType type, double t) {
  if (type == EaseType::Step) return t >= 0.5 ? 1.0f : 0.0f;
  return F(t);
}

// Being noreturn, it lets the easing switches end in a call to it without a return value after it.
[[noreturn]] void UnknownType(EaseType type) {
  throw std::logic_error("easing type " + std::to_string(static_cast<int>(type)) + " is not implemented");
}

// The section a spline parameter falls in, and the parameter within it.
struct Section {
  // First of the four points the formula needs; the curve itself runs between the second and third
  // of them.
  std::size_t index;
  float u;
};

// Splits t into a section and a remainder. With 5 points there are 2 sections, so t = 0.75 scales
// to 1.5 and gives index 1, u = 0.5.
Section SectionAt(std::span<const Vector3> points, float t) {
  const int sections = static_cast<int>(points.size()) - 3;
  const float scaled = t * static_cast<float>(sections);
  // Written as a negated comparison so that NaN is refused too; it would pass a plain test for
  // below zero.
  if (points.size() < 4 || !(scaled >= 0.0f)) {
    throw std::out_of_range("Catmull-Rom: the parameter's section lies outside the point array");
  }
  // The end belongs to the last section: with 2 sections, t = 1 gives index 1, u = 1 instead of
  // reading past the array. A larger t stays in that section with u above 1 and extrapolates.
  const int index = scaled >= static_cast<float>(sections) ? sections - 1 : static_cast<int>(std::floor(scaled));
  return {static_cast<std::size_t>(index), scaled - static_cast<float>(index)};
}

// Gives b at u = 0 and c at u = 1, so neighbouring sections join. The powers are passed in because
// the callers compute them in different precision.
Vector3 CatmullRomFormula(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float u,
                          float u2, float u3) {
  return ((-a + b * 3.0f - c * 3.0f + d) * u3 + (a * 2.0f - b * 5.0f + c * 4.0f - d) * u2 + (-a + c) * u + b * 2.0f) *
         0.5f;
}

// 20 white segments of `curve` from 0 to 1, each drawn from the later point back.
template <class Curve>
void DrawSegments(Curve&& curve) {
  engine::Gizmos::set_color(kWhite);
  Vector3 previous = curve(0.0f);
  for (int i = 1; i <= kGizmoSegments; ++i) {
    // Dividing the counter, rather than adding up a step, makes the last sample fall exactly on 1.
    const Vector3 q = curve(static_cast<float>(i) / static_cast<float>(kGizmoSegments));
    engine::Gizmos::DrawLine(q, previous);
    previous = q;
  }
}

// The direction is not normalised, so the line's length shows the speed at that point.
void DrawTangent(const Vector3& point, const Vector3& direction) {
  engine::Gizmos::set_color(kBlue);
  engine::Gizmos::DrawLine(point, point + direction);
}

}  // namespace

// ---- Catmull-Rom ----

Vector3 CurveMath::CatmullRom(std::span<const Vector3> points, float t) {
  const Section s = SectionAt(points, t);
  const float u = s.u;
  return CatmullRomFormula(points[s.index], points[s.index + 1], points[s.index + 2], points[s.index + 3], u, u * u,
                           u * (u * u));
}

// Differentiates the formula above term by term, with the factor 0.5 multiplied in. For the rate
// of change by t itself, multiply by the number of sections.
Vector3 CurveMath::CatmullRomVelocity(std::span<const Vector3> points, float t) {
  const Section s = SectionAt(points, t);
  const Vector3& a = points[s.index];
  const Vector3& b = points[s.index + 1];
  const Vector3& c = points[s.index + 2];
  const Vector3& d = points[s.index + 3];
  const float u = s.u;
  return (-a + b * 3.0f - c * 3.0f + d) * (1.5f * u * u) + (a * 2.0f - b * 5.0f + c * 4.0f - d) * u + c * 0.5f -
         a * 0.5f;
}

Vector3 CurveMath::CatmullRomArcLength(std::span<const Vector3> points, float t) {
  const std::size_t n = points.size();
  if (n < 4) throw std::out_of_range("Catmull-Rom by chord length needs four points");
  std::vector<float> chords(n - 1);
  float total = 0.0f;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    chords[j] = Vector3::Distance(points[j + 1], points[j]);
    total += chords[j];
  }
  // Sections 1 .. n - 3 run from p[k] to p[k + 1]; the first and last chords shape only.
  float acc = 0.0f;
  for (std::size_t j = 0; j + 3 < n; ++j) {
    const double lo = static_cast<double>(acc / total);
    const double hi = static_cast<double>((acc + chords[j + 1]) / total);
    const double f = (static_cast<double>(t) - lo) / (hi - lo);
    // A section of zero length divides by zero and gives infinity or NaN; both fail this test, so
    // it is skipped. A t on a shared border goes to the earlier section.
    if (f >= 0.0 && f <= 1.0) {
      const std::size_t k = j + 1;
      float u = static_cast<float>(f);
      u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
      const double ud = u;
      // The powers are formed in double and rounded once, unlike in CatmullRom.
      return CatmullRomFormula(points[k - 1], points[k], points[k + 1], points[k + 2], u, F(ud * ud), F(ud * ud * ud));
    }
    acc += chords[j + 1];
  }
  // No section took t: the end of the last one.
  return points[n - 2];
}

// Only the tangent depends on t; a negative t throws after the white segments have been drawn.
void CurveMath::DrawCatmullRomGizmo(std::span<const Vector3> points, float t) {
  DrawSegments([&](float u) { return CatmullRom(points, u); });
  DrawTangent(CatmullRom(points, t), CatmullRomVelocity(points, t));
}

// ---- Bezier ----

Vector3 CurveMath::CubicBezier(const Vector3& start, const Vector3& end, const Vector3& control1,
                               const Vector3& control2, float t) {
  // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  const float v = 1.0f - t;
  return start * (v * v * v) + control1 * (3.0f * v * v * t) + control2 * (3.0f * v * t * t) + end * (t * t * t);
}

// The derivative sorted by powers of t. It gives 3 (control1 - start) at t = 0 and 3 (end -
// control2) at t = 1.
Vector3 CurveMath::CubicBezierTangent(const Vector3& start, const Vector3& end, const Vector3& control1,
                                      const Vector3& control2, float t) {
  return (start * -3.0f + control1 * 9.0f - control2 * 9.0f + end * 3.0f) * (t * t) +
         (start * 6.0f - control1 * 12.0f + control2 * 6.0f) * t - start * 3.0f + control1 * 3.0f;
}

void CurveMath::DrawCubicBezierGizmo(const Vector3& start, const Vector3& end, const Vector3& control1,
                                     const Vector3& control2, float t) {
  engine::Gizmos::set_color(kRed);
  engine::Gizmos::DrawLine(start, control1);
  engine::Gizmos::DrawLine(control2, end);
  DrawSegments([&](float u) { return CubicBezier(start, end, control1, control2, u); });
  DrawTangent(CubicBezier(start, end, control1, control2, t), CubicBezierTangent(start, end, control1, control2, t));
}

// At t = 0.5 the weights are 0.25 for each end and 0.5 for the control point.
Vector3 QuadraticBezier::Point(const Vector3& start, const Vector3& end, const Vector3& control, float t) {
  const float v = 1.0f - t;
  return start * (v * v) + control * (2.0f * v * t) + end * (t * t);
}

// Runs from 2 (control - start) at t = 0 to 2 (end - control) at t = 1.
Vector3 QuadraticBezier::Tangent(const Vector3& start, const Vector3& end, const Vector3& control, float t) {
  return (start * 2.0f - control * 4.0f + end * 2.0f) * t + control * 2.0f - start * 2.0f;
}

void QuadraticBezier::DrawGizmo(const Vector3& start, const Vector3& end, const Vector3& control, float t) {
  engine::Gizmos::set_color(kRed);
  engine::Gizmos::DrawLine(start, control);
  engine::Gizmos::DrawLine(control, end);
  DrawSegments([&](float u) { return Point(start, end, control, u); });
  DrawTangent(Point(start, end, control, t), Tangent(start, end, control, t));
}

float QuadraticBezier::Lerp(float a, float b, double t) {
  return F(static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t);
}

// ---- Easing ----

float CurveMath::SineEaseIn(double t) { return F(std::sin(t * kHalfPi - kHalfPi)) + 1.0f; }
float CurveMath::SineEaseOut(double t) { return F(std::sin(t * kHalfPi)); }
// Adds 1 before rounding, whereas SineEaseIn rounds the sine first.
float CurveMath::SineEaseInOut(double t) { return F(std::sin(t * kPi - kHalfPi) + 1.0) * 0.5f; }

float CurveMath::EaseIn(EaseType type, double t) {
  switch (type) {
    case EaseType::Step:
    case EaseType::Linear:
      return Unshaped(type, t);
    case EaseType::Sine:
      return SineEaseIn(t);
    case EaseType::Quadratic:
      return F(t * t);
    case EaseType::Cubic:
      return F(std::pow(t, 3.0));
    case EaseType::Quartic:
      return F(std::pow(t, 4.0));
    case EaseType::Quintic:
      return F(std::pow(t, 5.0));
  }
  // Reached only by a number cast to the enum that matches no case.
  UnknownType(type);
}

float CurveMath::EaseOut(EaseType type, double t) {
  switch (type) {
    case EaseType::Step:
    case EaseType::Linear:
      return Unshaped(type, t);
    case EaseType::Sine:
      return SineEaseOut(t);
    case EaseType::Quadratic:
      // Even powers lose the sign of t - 1 and need the outer minus; odd ones keep it. At t = 0.5
      // quadratic gives 0.75 and cubic 0.875.
      return -F((t - 1.0) * (t - 1.0) - 1.0);
    case EaseType::Cubic:
      return F(std::pow(t - 1.0, 3.0) + 1.0);
    case EaseType::Quartic:
      return -F(std::pow(t - 1.0, 4.0) - 1.0);
    case EaseType::Quintic:
      return F(std::pow(t - 1.0, 5.0) + 1.0);
  }
  UnknownType(type);
}

float CurveMath::EaseInOut(EaseType type, double t) {
  // Each half spans one unit of u, and the power curves meet at 0.5 where u = 1. Quadratic at t =
  // 0.75: u = 1.5, (0.25 - 2) * -0.5 = 0.875.
  const double u = 2.0 * t;
  switch (type) {
    case EaseType::Step:
    case EaseType::Linear:
      return Unshaped(type, t);
    case EaseType::Sine:
      return SineEaseInOut(t);
    case EaseType::Quadratic:
      return u < 1.0 ? F(u * u) * 0.5f : F(((u - 2.0) * (u - 2.0) - 2.0) * -0.5);
    case EaseType::Cubic:
      return u < 1.0 ? F(std::pow(u, 3.0)) * 0.5f : F((std::pow(u - 2.0, 3.0) + 2.0) * 0.5);
    case EaseType::Quartic:
      return u < 1.0 ? F(std::pow(u, 4.0)) * 0.5f : F((std::pow(u - 2.0, 4.0) - 2.0) * -0.5);
    case EaseType::Quintic:
      return u < 1.0 ? F(std::pow(u, 5.0)) * 0.5f : F((std::pow(u - 2.0, 5.0) + 2.0) * 0.5);
  }
  UnknownType(type);
}

float CurveMath::EaseInOut(EaseType first, EaseType second, double t) {
  // The second curve is not restarted: it receives the same t and contributes its own upper half.
  return t < 0.5 ? EaseInOut(first, t) : EaseInOut(second, t);
}

float CurveMath::Ease(EaseType type, double t, float amount) {
  // With amount 0 the type is never looked at, so an invalid one does not throw.
  const float r = amount > 0.0f ? EaseIn(type, t) : amount < 0.0f ? EaseOut(type, t) : F(t);
  // Quadratic at t = 0.5 eases in to 0.25, so amount 0.5 gives 0.375; amount -0.5 gives 0.625.
  // Beyond 1 in size, amount overshoots the eased curve.
  return F((static_cast<double>(r) - t) * std::fabs(static_cast<double>(amount)) + t);
}

namespace {
// 1 for an odd power, -1 for an even one (by the lowest bit, so -3 counts as odd).
double PowerSign(int power) { return (power & 1) != 0 ? 1.0 : -1.0; }
}  // namespace

// Power 0 gives 1 for every t, and a negative power grows without bound towards t = 0.
float CurveMath::PowerEaseIn(int power, double t) { return F(std::pow(t, static_cast<double>(power))); }

float CurveMath::PowerEaseOut(int power, double t) {
  const double s = PowerSign(power);
  // The sign folds the odd and even forms of EaseOut into one: power 2 at t = 0.5 gives -(0.25 -
  // 1) = 0.75.
  return F(s * (std::pow(t - 1.0, static_cast<double>(power)) + s));
}

float CurveMath::PowerEaseInOut(int power, double t) {
  const double s = PowerSign(power);
  const double u = 2.0 * t;
  if (u < 1.0) return F(std::pow(u, static_cast<double>(power))) * 0.5f;
  // Power 2 at t = 0.75 has s = -1 and u = 1.5: -0.5 * (0.25 - 2) = 0.875, as in EaseInOut.
  return F(s * 0.5 * (std::pow(u - 2.0, static_cast<double>(power)) + 2.0 * s));
}
