/*
 * Turns a list of points and a parameter into positions, directions and per-frame movement.
 * PointAt and PointAtArcLength both ease the parameter and pass it to CurveAt, which picks the
 * curve from the point count; they differ only in the spline function they supply for five or more
 * points. MoveAlong walks over samples taken with PointAt, and MoveAlongAndFace derives a rotation
 * from the displacement MoveAlong returns.
 */
#include "world/paths/path_evaluator.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "engine/debug.h"
#include "engine/gizmos.h"
#include "engine/static_reset.h"
#include "engine/time.h"

using engine::Vector3;

namespace {

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr int kGizmoSegments = 20;

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

std::atomic<bool>& ResolutionLogged() {
  static std::atomic<bool> logged{false};
  engine::StaticReset::Register([] { ResolutionLogged().store(false); });
  return logged;
}

// A path without an array and one with an empty array both give the zero vector. u is used as it
// comes, so callers clamp and ease it first.
template <class Spline>
Vector3 CurveAt(const PointPath& path, float u, Spline&& spline) {
  const PointPath::Points& points = path.get_Points();
  const std::size_t n = points ? points->size() : 0;
  if (n == 0) return Vector3::zero;
  const std::vector<Vector3>& p = *points;
  switch (n) {
    case 1:
      return p[0];
    case 2:
      return Vector3::Lerp(p[0], p[1], u);
    case 3:
      // The end points go first and the control last, hence p[2] before p[1]; the cubic case below
      // follows the same order.
      return QuadraticBezier::Point(p[0], p[2], p[1], u);
    case 4:
      return CurveMath::CubicBezier(p[0], p[3], p[1], p[2], u);
    default:
      // A Catmull-Rom section needs a neighbour on either side, so the ends are doubled to let the
      // curve reach the first and last points.
      return spline(PathEvaluator::PadEnds(p), u);
  }
}

}  // namespace

float PathEvaluator::Ease(const PathEasing& easing, float t) {
  const double c = Clamp01(t);
  // Both switches must be tested together first, or the ease-in test alone would catch this case.
  if (easing.easeIn && easing.easeOut) return CurveMath::EaseInOut(easing.type, c);
  if (easing.easeIn) return CurveMath::EaseIn(easing.type, c);
  if (easing.easeOut) return CurveMath::EaseOut(easing.type, c);
  return static_cast<float>(c);
}

Vector3 PathEvaluator::PointAt(const PointPath& path, const PathEasing& easing, float t) {
  return CurveAt(path, Ease(easing, t),
                 [](const std::vector<Vector3>& padded, float u) { return CurveMath::CatmullRom(padded, u); });
}

Vector3 PathEvaluator::PointAtArcLength(const PointPath& path, const PathEasing& easing, float t) {
  return CurveAt(path, Ease(easing, t), [](const std::vector<Vector3>& padded, float u) {
    return CurveMath::CatmullRomArcLength(padded, u);
  });
}

Vector3 PathEvaluator::TangentAt(const PointPath& path, float t) {
  const float u = Clamp01(t);
  const PointPath::Points& points = path.get_Points();
  const std::size_t n = points ? points->size() : 0;
  if (n < 2) return Vector3::zero;
  const std::vector<Vector3>& p = *points;
  switch (n) {
    case 2:
      // The full difference, not a unit vector, and the same for every u.
      return p[1] - p[0];
    case 3:
      return QuadraticBezier::Tangent(p[0], p[2], p[1], u);
    case 4:
      return CurveMath::CubicBezierTangent(p[0], p[3], p[1], p[2], u);
    default:
      return CurveMath::CatmullRomVelocity(PadEnds(p), u);
  }
}

std::vector<Vector3> PathEvaluator::PadEnds(std::span<const Vector3> points) {
  if (points.empty()) throw std::out_of_range("PathEvaluator: no points to pad");
  std::vector<Vector3> padded;
  padded.reserve(points.size() + 2);
  padded.push_back(points.front());
  padded.insert(padded.end(), points.begin(), points.end());
  padded.push_back(points.back());
  return padded;
}

Vector3 PathEvaluator::MoveAlong(const PointPath& path, float& t, const Vector3& position, const PathEasing& easing,
                                 float speed, int resolution) {
  if (resolution < 1) {
    // exchange returns the previous value, so only the call that turns the flag from false to true
    // logs, even with several threads.
    if (!ResolutionLogged().exchange(true)) {
      engine::Debug::LogError("PathEvaluator: a resolution of " + std::to_string(resolution) +
                              " samples moves nothing; it needs at least 1");
    }
    return position;
  }
  // With two points 10 apart, no easing, resolution 4, t = 0, the mover at the start and a budget
  // of 6, the samples at 0, 2.5 and 5 are reached, leaving a budget of 1. The mover ends at 6 with
  // t = 0.75, the sample still ahead.
  float budget = engine::Time::deltaTime() * speed;
  t = Clamp01(t);
  Vector3 current = position;
  Vector3 target = PointAt(path, easing, t);
  const float step = 1.0f / static_cast<float>(resolution);
  float d = Vector3::Distance(current, target);
  // A whole path is resolution + 1 samples: no call takes more, even where a step too
  // small to move t would let it spin.
  for (int taken = 0; taken <= resolution; ++taken) {
    d = Vector3::Distance(current, target);
    // A sample exactly one budget away still counts as reached. At t = 1 there is no later sample
    // to head for, so the walk stops whatever budget is left.
    if (d > budget || t >= 1.0f) break;
    budget -= d;
    const float next = Clamp01(t + step);
    if (next == t) break;
    t = next;
    current = target;
    target = PointAt(path, easing, t);
    d = Vector3::Distance(current, target);
  }
  if (d == 0.0f) return current;
  return Vector3::MoveTowards(current, target, budget);
}

Vector3 PathEvaluator::MoveAlongAndFace(const PointPath& path, float& t, const Vector3& position,
                                        const PathEasing& easing, float speed, int resolution,
                                        engine::Quaternion& rotation) {
  const Vector3 moved = MoveAlong(path, t, position, easing, speed, resolution);
  // The comparison is exact, because a zero displacement has no direction to look in. A refused
  // resolution returns the position unchanged and so also ends in the identity.
  const bool still = moved.x == position.x && moved.y == position.y && moved.z == position.z;
  rotation = still ? engine::Quaternion::identity : engine::Quaternion::LookRotation(moved - position, Vector3::up);
  return moved;
}

engine::Quaternion PathEvaluator::LookRotationBetween(const PointPath& path, const PathEasing& easing, float from,
                                                      float to) {
  // Both parameters are eased, and the direction is the straight chord between the two points, not
  // a tangent of the curve.
  return engine::Quaternion::LookRotation(PointAt(path, easing, to) - PointAt(path, easing, from), Vector3::up);
}

void PathEvaluator::DrawPathGizmo(std::span<const Vector3> points, const PathEasing& easing, float t) {
  // PointPath holds a shared array, so the span's points are copied into one that lives for this
  // call.
  const PointPath path(std::make_shared<std::vector<Vector3>>(points.begin(), points.end()));
  engine::Gizmos::set_color(kWhite);
  Vector3 previous = PointAt(path, easing, 0.0f);
  for (int i = 1; i <= kGizmoSegments; ++i) {
    const Vector3 q = PointAt(path, easing, static_cast<float>(i) / static_cast<float>(kGizmoSegments));
    engine::Gizmos::DrawLine(q, previous);
    previous = q;
  }
  engine::Gizmos::set_color(kBlue);
  const Vector3 p = PointAt(path, easing, t);
  engine::Gizmos::DrawLine(p, p + TangentAt(path, t));
}
