#pragma once
// Smooth curves through a point path, shaped by how many points it has: one stays put,
// two are a line, three a quadratic and four a cubic Bezier curve (the middle points are
// controls the curve does not pass through), five or more a Catmull-Rom spline through
// every point. Stateless: a mover keeps its progress and position and hands both in.
//
// "Easing" is a type with ease-in and ease-out switches: both on ease in and out, one
// eases that end, neither uses the parameter as it is (and ignores the type). The
// parameter is clamped to 0..1 first.
#include <span>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "world/paths/curve_math.h"
#include "world/paths/point_path.h"

struct PathEasing {
  EaseType type = EaseType::Linear;
  bool easeIn = false;
  bool easeOut = false;
};

class PathEvaluator {
 public:
  static float Ease(const PathEasing& easing, float t);
  static engine::Vector3 PointAt(const PointPath& path, const PathEasing& easing, float t);
  // The same with a spline's parameter shared among its sections by their chords.
  static engine::Vector3 PointAtArcLength(const PointPath& path, const PathEasing& easing, float t);
  // The curve's direction at t (clamped, not eased); a spline's by its section's own
  // parameter. None for fewer than two points.
  static engine::Vector3 TangentAt(const PointPath& path, float t);
  // p[0], p[0], p[1], ..., p[n-1], p[n-1]; std::out_of_range for no points.
  static std::vector<engine::Vector3> PadEnds(std::span<const engine::Vector3> points);

  // Moves `position` along the path by the frame's distance (Time::deltaTime() x speed),
  // through sample points `1 / resolution` apart; `t` is the parameter of the sample it
  // is heading for, advanced as samples are reached. A resolution below 1 moves nothing
  // (logged once); a call takes at most resolution + 1 samples.
  static engine::Vector3 MoveAlong(const PointPath& path, float& t, const engine::Vector3& position,
                                   const PathEasing& easing, float speed, int resolution);
  // The same, facing the way it moved (no move: the identity).
  static engine::Vector3 MoveAlongAndFace(const PointPath& path, float& t, const engine::Vector3& position,
                                          const PathEasing& easing, float speed, int resolution,
                                          engine::Quaternion& rotation);
  static engine::Quaternion LookRotationBetween(const PointPath& path, const PathEasing& easing, float from,
                                                float to);
  // 20 white segments of the path and a blue line along its tangent at t.
  static void DrawPathGizmo(std::span<const engine::Vector3> points, const PathEasing& easing, float t);
};
