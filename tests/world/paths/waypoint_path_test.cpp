#include "world/paths/waypoint_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/gizmos.h"
#include "engine/player.h"
#include "engine/transform.h"
#include "support/vector_near.h"

namespace {

using engine::Vector3;
using test::ExpectNear;

class WaypointPathTest : public testing::Test {
 protected:
  WaypointPathTest() { path = engine::GameObject::Create("Path")->AddComponent<WaypointPath>(); }
  // Nodes without handles, in order.
  void Nodes(std::initializer_list<Vector3> positions) {
    for (const Vector3& p : positions) path->CreateNode(p);
  }

  engine::Player player;
  WaypointPath* path = nullptr;
};

TEST_F(WaypointPathTest, ANewPathIsOpenEmptyAndWhite) {
  EXPECT_EQ(path->get_SamplesPerLink(), 30);
  EXPECT_EQ(path->gizmoColor, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_FALSE(path->get_Closed());
  EXPECT_EQ(path->get_NodeCount(), 0);
  EXPECT_EQ(path->get_Length(), 0.0f);
  // Between the ends a path without nodes is the origin; its ends do not exist.
  ExpectNear(path->GetPoint(0.5f), Vector3::zero);
  EXPECT_THROW(path->GetPoint(0.0f), std::out_of_range);
  EXPECT_THROW(path->GetPoint(1.0f), std::out_of_range);
  EXPECT_THROW(path->GetNode(0), std::out_of_range);
  path->set_Closed(true);
  EXPECT_THROW(path->get_Length(), std::out_of_range);
}

TEST_F(WaypointPathTest, PointsAreSharedAmongLinksByLength) {
  struct Row {
    const char* name;
    std::vector<Vector3> nodes;
    bool closed;
    float length;
    std::vector<std::pair<float, Vector3>> points;
  };
  const Row rows[] = {
      {"one link", {{0, 0, 0}, {10, 0, 0}}, false, 10.0f, {{0.0f, {0, 0, 0}}, {0.25f, {2.5f, 0, 0}}, {1.0f, {10, 0, 0}}}},
      {"two links", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, 20.0f,
       {{0.5f, {10, 0, 0}}, {0.75f, {10, 5, 0}}, {0.9999999f, {10, 10, 0}}, {2.0f, {10, 10, 0}}}},
      {"closed", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, 20.0f + std::sqrt(200.0f),
       // 0.9 of 34.14 is 10.73 along the closing diagonal from (10, 10).
       {{0.9f, {2.4142f, 2.4142f, 0}}, {1.0f, {0, 0, 0}}}},
      {"one node", {{3, 4, 5}}, false, 0.0f, {{0.0f, {3, 4, 5}}, {0.5f, {3, 4, 5}}, {1.0f, {3, 4, 5}}}},
      {"one node closed", {{3, 4, 5}}, true, 0.0f, {{0.5f, {3, 4, 5}}, {1.0f, {3, 4, 5}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    path = engine::GameObject::Create("Path")->AddComponent<WaypointPath>();
    for (const Vector3& p : row.nodes) path->CreateNode(p);
    path->set_Closed(row.closed);
    EXPECT_NEAR(path->get_Length(), row.length, 1e-3f);
    for (const auto& [t, want] : row.points) {
      SCOPED_TRACE(t);
      ExpectNear(path->GetPoint(t), want, 1e-3f);
    }
  }
}

TEST_F(WaypointPathTest, HandlesBendTheLinks) {
  Nodes({{0, 0, 0}, {10, 0, 0}});
  WaypointNode* first = path->GetNode(0);
  WaypointNode* second = path->GetNode(1);
  first->set_HandleMode(HandleMode::Free);
  second->set_HandleMode(HandleMode::Free);
  // Only the first node's out-handle: a quadratic curve with that handle as control.
  first->set_OutHandle({5, 10, 0});
  ExpectNear(WaypointPath::EvaluateLink(first, second, 0.5f), {5.0f, 5.0f, 0.0f});
  // Both handles: cubic.
  second->set_InHandle({-5, 10, 0});  // (5, 10, 0) in the world
  ExpectNear(WaypointPath::EvaluateLink(first, second, 0.5f), {5.0f, 7.5f, 0.0f});
  // Handles are local: they move and turn with their node.
  second->transform()->set_position({10, 0, 2});
  ExpectNear(second->get_InHandleWorld(), {5, 10, 2});
  second->set_InHandleWorld({6, 0, 2});
  ExpectNear(second->get_InHandle(), {-4, 0, 0});
  // A missing node gives the origin.
  ExpectNear(WaypointPath::EvaluateLink(nullptr, second, 0.5f), Vector3::zero);
  EXPECT_THROW(WaypointPath::LinkLength(nullptr, second, 10), std::invalid_argument);
}

TEST_F(WaypointPathTest, HandleModesCoupleTheHandles) {
  struct Row {
    HandleMode mode;
    Vector3 in;
    HandleMode after;
  };
  for (const Row& row : {Row{HandleMode::Mirrored, {-2, 0, 0}, HandleMode::Mirrored},
                         Row{HandleMode::Free, {0, 1, 0}, HandleMode::Free},
                         Row{HandleMode::FreeOnEdit, {0, 1, 0}, HandleMode::Free}}) {
    SCOPED_TRACE(static_cast<int>(row.mode));
    WaypointNode* node = path->CreateNode({0, 0, 0});
    node->set_HandleMode(HandleMode::Free);
    node->set_InHandle({0, 1, 0});
    node->set_HandleMode(row.mode);
    (void)path->get_Length();
    node->set_OutHandle({2, 0, 0});
    EXPECT_EQ(node->get_InHandle(), row.in);
    EXPECT_EQ(node->get_HandleMode(), row.after);
    EXPECT_TRUE(path->get_LengthDirty());
    (void)path->get_Length();
    node->set_OutHandle({2, 0, 0});
    EXPECT_FALSE(path->get_LengthDirty()) << "the same value again marks nothing";
  }
  // Without a path the handle is set, then the node complains.
  WaypointNode* loose = engine::GameObject::Create("Loose")->AddComponent<WaypointNode>();
  EXPECT_THROW(loose->set_OutHandle({1, 0, 0}), std::logic_error);
  EXPECT_EQ(loose->get_OutHandle(), Vector3(1, 0, 0));
}

TEST_F(WaypointPathTest, AMovedNodeMarksItsPathAtItsNextCheck) {
  Nodes({{0, 0, 0}, {10, 0, 0}});
  // Until the nodes have seen where they stand, each check may mark the path once.
  for (int i = 0; i < 3; ++i) {
    player.Step();
    (void)path->get_Length();
  }
  player.Step();
  EXPECT_FALSE(path->get_LengthDirty());
  EXPECT_FLOAT_EQ(path->get_Length(), 10.0f);

  WaypointNode* second = path->GetNode(1);
  second->set_Position({20, 0, 0});
  EXPECT_FALSE(path->get_LengthDirty()) << "moving alone marks nothing";
  EXPECT_FLOAT_EQ(path->get_Length(), 10.0f);
  player.Step();
  EXPECT_TRUE(path->get_LengthDirty());
  // Moved again while marked: the check does not look, so its last seen position stays 20.
  second->set_Position({30, 0, 0});
  player.Step();
  EXPECT_FLOAT_EQ(path->get_Length(), 30.0f);
  // Back to 20, the position it last saw: nothing marks the path, the length stays.
  second->set_Position({20, 0, 0});
  player.Step();
  EXPECT_FALSE(path->get_LengthDirty());
  EXPECT_FLOAT_EQ(path->get_Length(), 30.0f);
}

TEST_F(WaypointPathTest, NodesAreCreatedAddedAndRemoved) {
  Nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  WaypointNode* fourth = path->CreateNode({3, 0, 0});
  EXPECT_NE(fourth->gameObject()->name().find('3'), std::string::npos);
  EXPECT_EQ(fourth->transform()->parent(), path->transform());
  EXPECT_EQ(path->IndexOf(fourth), 3);
  EXPECT_EQ(fourth->get_Path(), path);

  // Removing a stranger changes no order but marks the length.
  (void)path->get_Length();
  WaypointNode* stranger = engine::GameObject::Create("Stranger")->AddComponent<WaypointNode>();
  path->RemoveNode(stranger);
  EXPECT_EQ(path->get_NodeCount(), 4);
  EXPECT_TRUE(path->get_LengthDirty());

  // Joining a path again moves the node to its end.
  WaypointNode* first = path->GetNode(0);
  first->SetPath(path);
  EXPECT_EQ(path->IndexOf(first), 3);
  EXPECT_EQ(path->get_NodeCount(), 4);
  // Another path takes it from this one; a null path leaves it on none.
  auto* other = engine::GameObject::Create("Other")->AddComponent<WaypointPath>();
  first->SetPath(other);
  EXPECT_EQ(path->IndexOf(first), -1);
  EXPECT_EQ(other->GetNodes(), std::vector<WaypointNode*>{first});
  EXPECT_THROW(first->SetPath(nullptr), std::invalid_argument);
  EXPECT_EQ(other->get_NodeCount(), 0);
  EXPECT_EQ(first->get_Path(), nullptr);
}

TEST_F(WaypointPathTest, SamplesPerLinkBelowOneAreRefused) {
  Nodes({{0, 0, 0}, {10, 0, 0}});
  for (const int bad : {0, -3}) path->set_SamplesPerLink(bad);
  EXPECT_EQ(path->get_SamplesPerLink(), 30);
  EXPECT_FLOAT_EQ(path->get_Length(), 10.0f);
  EXPECT_EQ(WaypointPath::LinkLength(path->GetNode(0), path->GetNode(1), 0), 0.0f);
  path->set_SamplesPerLink(4);
  EXPECT_TRUE(path->get_LengthDirty());
}

TEST_F(WaypointPathTest, DrawsEachLinkInItsSamples) {
  Nodes({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  path->set_SamplesPerLink(5);
  path->set_Closed(true);
  path->gizmoColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
  engine::Gizmos::Clear();
  path->OnDrawGizmos();
  ASSERT_EQ(engine::Gizmos::lines().size(), 15u);
  EXPECT_EQ(engine::Gizmos::lines()[0].color, path->gizmoColor);
  ExpectNear(engine::Gizmos::lines()[14].to, {0, 0, 0});
  engine::Gizmos::Clear();
}

TEST(WaypointPathMath, BinomialsFactorialsAndBezierOfAnyDegree) {
  EXPECT_EQ(WaypointPath::Binomial(2, 4), 6u);
  EXPECT_EQ(WaypointPath::Factorial(0), 1u);
  EXPECT_EQ(WaypointPath::Factorial(-2), 1u);
  // Past 12! a 32-bit product overflows; 64 bits hold it.
  EXPECT_EQ(WaypointPath::Factorial(13), 6227020800u);
  EXPECT_EQ(WaypointPath::Factorial(20), 2432902008176640000u);
  // Exact to degree 60.
  EXPECT_EQ(WaypointPath::Binomial(30, 60), 118264581564861424u);
  EXPECT_EQ(WaypointPath::Binomial(7, 20), 77520u);
  EXPECT_EQ(WaypointPath::Binomial(5, 3), 0u);

  const std::vector<Vector3> line = {{0, 0, 0}, {10, 0, 0}};
  ExpectNear(WaypointPath::BezierPoint(line, 0.3f), {3, 0, 0});
  const std::vector<Vector3> three = {{0, 0, 0}, {5, 10, 0}, {10, 0, 0}};
  ExpectNear(WaypointPath::BezierPoint(three, 0.5f), WaypointPath::QuadraticPoint(three[0], three[1], three[2], 0.5f));
  ExpectNear(WaypointPath::BezierPoint(three, 7.0f), three[2]);
  ExpectNear(WaypointPath::BezierPoint({}, 0.5f), Vector3::zero);
  // Cubic and quadratic clamp; the straight line does not.
  ExpectNear(WaypointPath::CubicPoint({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 2.0f), {3, 0, 0});
  ExpectNear(WaypointPath::LinearPoint({0, 0, 0}, {1, 0, 0}, 2.0f), {2, 0, 0});
}

}  // namespace
