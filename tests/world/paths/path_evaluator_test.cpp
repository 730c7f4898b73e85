/*
 * Checks how a path of points is stored, evaluated and walked along. A path shares its point
 * array, the number of points picks the curve, and easing reshapes the parameter before the curve
 * is read. Movement also depends on the frame's time, so those tests run each call inside a
 * component's Update during one half-second frame and look at the results afterwards. The
 * parameter is passed by reference and carries progress from one call to the next.
 */
#include "world/paths/path_evaluator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/gizmos.h"
#include "engine/player.h"
#include "engine/transform.h"
#include "support/vector_near.h"

namespace {

using engine::Vector3;
using test::ExpectNear;

// The vector is taken by value and moved into a shared array, so the path keeps its points alive
// after a temporary argument is gone.
PointPath Path(std::vector<Vector3> points) {
  return PointPath::FromPoints(std::make_shared<std::vector<Vector3>>(std::move(points)));
}

// Neither end is eased, so the parameter passes through unchanged: 0.25 on a line of length 10
// gives 2.5.
const PathEasing kPlain{};

TEST(PointPath, HoldsItsArrayByReference) {
  auto points = std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{1, 0, 0}, {2, 0, 0}});
  const PointPath path = PointPath::FromPoints(points);
  (*points)[1] = Vector3(5, 0, 0);
  ExpectNear(path.get_Item(1), {5, 0, 0});
  EXPECT_EQ(PointPath::ToPoints(&path), points);
  EXPECT_EQ(path.get_Count(), 2);
  EXPECT_THROW((void)path.get_Item(2), std::out_of_range);
  const PointPath empty;
  EXPECT_EQ(empty.get_Count(), 0);
  EXPECT_THROW((void)empty.get_Item(0), std::logic_error);
  // A path without an array converts to null, while a null path pointer converts to an empty array
  // that can be dereferenced.
  EXPECT_EQ(PointPath::ToPoints(&empty), nullptr);
  EXPECT_TRUE(PointPath::ToPoints(nullptr)->empty());
}

TEST(PointPath, ReadsWorldPositionsOfTransformsAndObjects) {
  engine::Player player;
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  parent->transform()->set_position({10, 0, 0});
  engine::GameObject* child = engine::GameObject::Create("Child", parent->transform());
  child->transform()->set_localPosition({0, 1, 0});
  const std::vector<engine::GameObject*> objects = {parent, child};
  const PointPath fromObjects = PointPath::FromGameObjects(objects);
  // The child's local (0, 1, 0) under a parent at (10, 0, 0) gives (10, 1, 0), which shows that
  // world positions are read.
  ExpectNear(fromObjects.get_Item(1), {10, 1, 0});
  const std::vector<engine::Transform*> transforms = {child->transform(), parent->transform()};
  ExpectNear(PointPath::FromTransforms(transforms).get_Item(0), {10, 1, 0});
  // Read at conversion time: a later move does not reach the path.
  child->transform()->set_position({0, 0, 0});
  ExpectNear(fromObjects.get_Item(1), {10, 1, 0});
  const std::vector<engine::GameObject*> holey = {parent, nullptr};
  EXPECT_THROW(PointPath::FromGameObjects(holey), std::invalid_argument);
}

TEST(PathEvaluator, TheCurveFollowsTheNumberOfPoints) {
  struct Row {
    const char* name;
    std::vector<Vector3> points;
    float t;
    Vector3 point;
  };
  // Two points make a line, three a quadratic and four a cubic Bezier whose inner points are only
  // control points; from five on a spline runs through them all. For the cubic at 0.5, y is (3 *
  // 10 + 3 * 10) / 8 = 7.5. Five points make four sections, so 0.5 falls on p[2].
  const Row rows[] = {
      {"none", {}, 0.5f, {0, 0, 0}},
      {"one", {{3, 4, 5}}, 0.7f, {3, 4, 5}},
      {"line", {{0, 0, 0}, {10, 0, 0}}, 0.25f, {2.5f, 0, 0}},
      {"quadratic", {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, 0.5f, {5, 2.5f, 0}},
      {"cubic", {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, 0.5f, {5, 7.5f, 0}},
      // Chords alike, so the chord-length form shares t as the plain one does.
      {"spline passes p[2] halfway", {{0, 0, 0}, {3, 4, 0}, {6, 0, 0}, {9, 4, 0}, {12, 0, 0}}, 0.5f, {6, 0, 0}},
      {"spline ends at its last point", {{0, 0, 0}, {1, 3, 0}, {4, 4, 0}, {6, 1, 0}, {9, 0, 0}}, 1.0f, {9, 0, 0}},
      {"clamped", {{0, 0, 0}, {10, 0, 0}}, 3.0f, {10, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectNear(PathEvaluator::PointAt(Path(row.points), kPlain, row.t), row.point);
    ExpectNear(PathEvaluator::PointAtArcLength(Path(row.points), kPlain, row.t), row.point);
  }
  // Unlike the "none" row, which has an empty array, this path has no array at all; both give
  // zero.
  ExpectNear(PathEvaluator::PointAt(PointPath(), kPlain, 0.5f), Vector3::zero);
}

TEST(PathEvaluator, EasingAndTangents) {
  const PathEasing quadIn{EaseType::Quadratic, true, false};
  const PathEasing quadInOut{EaseType::Quadratic, true, true};
  EXPECT_FLOAT_EQ(PathEvaluator::Ease(quadIn, 0.5f), 0.25f);
  // Eased at both ends, the first half is 2 * t * t, so 0.25 gives 0.125. The next check passes
  // -1, which is clamped to 0 before easing.
  EXPECT_FLOAT_EQ(PathEvaluator::Ease(quadInOut, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(PathEvaluator::Ease({EaseType::Quadratic, false, true}, -1.0f), 0.0f);
  // Neither end eased: the type is not looked at.
  EXPECT_FLOAT_EQ(PathEvaluator::Ease({static_cast<EaseType>(9), false, false}, 0.4f), 0.4f);
  EXPECT_THROW(PathEvaluator::Ease({static_cast<EaseType>(9), true, false}, 0.4f), std::logic_error);
  ExpectNear(PathEvaluator::PointAt(Path({{0, 0, 0}, {10, 0, 0}}), quadIn, 0.5f), {2.5f, 0, 0});

  const PointPath line = Path({{0, 0, 0}, {10, 2, 0}});
  for (const float t : {0.0f, 0.5f, 1.0f}) ExpectNear(PathEvaluator::TangentAt(line, t), {10, 2, 0});
  ExpectNear(PathEvaluator::TangentAt(Path({{1, 1, 1}}), 0.5f), Vector3::zero);
  // The tangent is not normalised. At 0.5 the two legs (5, 5, 0) and (5, -5, 0) add up to (10, 0,
  // 0).
  ExpectNear(PathEvaluator::TangentAt(Path({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}), 0.5f), {10, 0, 0});

  const std::vector<Vector3> two = {{1, 0, 0}, {2, 0, 0}};
  // Repeating the first and last points gives the spline the outer neighbours it needs to reach
  // both ends. An empty list has no end to repeat and is refused.
  const std::vector<Vector3> padded = PathEvaluator::PadEnds(two);
  ASSERT_EQ(padded.size(), 4u);
  ExpectNear(padded[0], two[0]);
  ExpectNear(padded[3], two[1]);
  EXPECT_THROW(PathEvaluator::PadEnds({}), std::out_of_range);
}

class PathMovementTest : public testing::Test {
 protected:
  PathMovementTest() : player(Frames(0.5)) {}
  static engine::PlayerOptions Frames(double step) {
    engine::PlayerOptions options;
    options.frameStep = step;
    return options;
  }
  // Runs one frame, moving inside it (deltaTime is the frame's).
  template <class F>
  void InFrame(F&& move) {
    // The function is set before the step that runs it, and the mover is destroyed right after.
    // Otherwise the next step would call it again, with references to locals that may be gone.
    auto* mover = engine::GameObject::Create("Mover")->AddComponent<Mover>();
    mover->move = std::forward<F>(move);
    player.Step();
    engine::Object::DestroyImmediate(mover->gameObject());
  }
  class Mover : public engine::Behaviour {
   public:
    std::function<void()> move;
    void Update() override {
      if (move) move();
    }
  };

  engine::Player player;
  const PointPath line = Path({{0, 0, 0}, {10, 0, 0}});
};

TEST_F(PathMovementTest, MovesTheFramesDistanceThroughTheSamples) {
  float t = 0.0f;
  Vector3 position;
  // Speed 4 for half a second: samples at 0, 0.1 and 0.2 are passed, heading for 0.3.
  InFrame([&] { position = PathEvaluator::MoveAlong(line, t, Vector3::zero, kPlain, 4.0f, 10); });
  ExpectNear(position, {2, 0, 0});
  // The parameter names the sample being headed for, not the place reached. Samples lie 1 unit
  // apart and 4 * 0.5 = 2 units are covered, so the position is 2 while t is 0.3.
  EXPECT_FLOAT_EQ(t, 0.3f);
  // At the end it stays, t stays 1.
  t = 1.0f;
  InFrame([&] { position = PathEvaluator::MoveAlong(line, t, {10, 0, 0}, kPlain, 4.0f, 10); });
  ExpectNear(position, {10, 0, 0});
  EXPECT_EQ(t, 1.0f);
  // Closing in on the last point from short of it.
  t = 0.9f;
  // From 8.5 it is 0.5 to the sample at 9 and 1 more to the end. That uses 1.5 of the 2 units, and
  // the rest is dropped.
  InFrame([&] { position = PathEvaluator::MoveAlong(line, t, {8.5f, 0, 0}, kPlain, 4.0f, 10); });
  ExpectNear(position, {10, 0, 0});
  EXPECT_EQ(t, 1.0f);
}

TEST_F(PathMovementTest, FacesTheWayItMoves) {
  float t = 0.0f;
  engine::Quaternion rotation;
  Vector3 position;
  InFrame([&] {
    position = PathEvaluator::MoveAlongAndFace(Path({{0, 0, 0}, {0, 0, 10}}), t, Vector3::zero, kPlain, 2.0f, 10,
                                               rotation);
  });
  ExpectNear(rotation * Vector3::forward, {0, 0, 1});
  InFrame([&] {
    position = PathEvaluator::MoveAlongAndFace(Path({{0, 0, 0}, {10, 0, 0}}), t, position, kPlain, 0.0f, 10, rotation);
  });
  EXPECT_EQ(rotation, engine::Quaternion::identity) << "no movement, no facing";
  // The points at 0.2 and 0.6 are (2, 0, 0) and (6, 0, 0), so the direction between them is along
  // x.
  const engine::Quaternion between = PathEvaluator::LookRotationBetween(line, kPlain, 0.2f, 0.6f);
  ExpectNear(between * Vector3::forward, {1, 0, 0});
}

TEST_F(PathMovementTest, AResolutionBelowOneMovesNothingAndSaysSoOnce) {
  std::vector<std::string> errors;
  engine::Debug::SetEchoToStderr(false);
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& text) {
    if (type == engine::LogType::Error) errors.push_back(text);
  });
  for (const int resolution : {0, -5, 0}) {
    float t = 0.4f;
    Vector3 position(4, 0, 0);
    // Speed 100 would cover 50 units, five times the line, so an unchanged position shows that
    // nothing moved at all.
    InFrame([&] { position = PathEvaluator::MoveAlong(line, t, position, kPlain, 100.0f, resolution); });
    ExpectNear(position, {4, 0, 0});
    EXPECT_EQ(t, 0.4f);
  }
  // The listener writes to the local list by reference, so it has to be removed before the test
  // returns.
  engine::Debug::RemoveListener(token);
  engine::Debug::SetEchoToStderr(true);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PathMovementTest, AStepTooSmallToMoveTheParameterEndsTheFrame) {
  // 1 / 2^30 added to 0.5 leaves it 0.5: the samples never move on, yet the call returns.
  float t = 0.5f;
  Vector3 position;
  // Floats just above 0.5 are about 6e-8 apart and the step is about 9e-10, so it rounds away.
  // Each sample is then the current position and uses up no distance, so distance alone could
  // never end the loop.
  InFrame([&] { position = PathEvaluator::MoveAlong(line, t, {5, 0, 0}, kPlain, 100.0f, 1 << 30); });
  EXPECT_EQ(t, 0.5f);
  ExpectNear(position, {5, 0, 0});
}

TEST(PathEvaluatorGizmo, DrawsTwentySegmentsAndATangent) {
  // The line list is global, so anything drawn earlier would spoil the count of 21.
  engine::Gizmos::Clear();
  const std::vector<Vector3> points = {{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {5, 1, 0}, {6, 0, 0}};
  PathEvaluator::DrawPathGizmo(points, kPlain, 0.5f);
  const auto& lines = engine::Gizmos::lines();
  ASSERT_EQ(lines.size(), 21u);
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(lines[i].color, engine::Color(1, 1, 1, 1));
  EXPECT_EQ(lines[20].color, engine::Color(0, 0, 1, 1));
  ExpectNear(lines[19].from, points.back());  // drawn from each point back to the one before
  // The tangent starts at the point for 0.5, which is p[2] because the four sections share the
  // parameter equally, although their lengths differ.
  ExpectNear(lines[20].from, points[2]);
  engine::Gizmos::Clear();
}

}  // namespace
