/*
 * Checks the world bounds of a box collider and the rays cast against it as its object is moved,
 * scaled, rotated or switched off. The fixture holds a player, and MakeBox builds a game object
 * with a collider whose size and centre are given in the object's own space. The tests then change
 * the transform and query the same collider again, so a result kept from before the change would
 * be noticed. Expected points, normals and distances are in world space, whatever the box's scale
 * or rotation.
 */
#include "engine/physics/box_collider.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/player.h"
#include "engine/transform.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

// Compares each component with a small tolerance, since rotations go through sines and cosines
// that rarely give exact values.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class BoxColliderTest : public ::testing::Test {
 protected:
  // The centre is an offset from the object's position and is scaled and turned along with the
  // object.
  BoxCollider* MakeBox(Vector3 position, Vector3 size, Vector3 center = {}) {
    GameObject* object = GameObject::Create("box");
    object->transform()->set_position(position);
    BoxCollider* box = object->AddComponent<BoxCollider>();
    box->set_size(size);
    box->set_center(center);
    return box;
  }
  // The test framework builds a new fixture for each test, so each one gets its own player.
  engine::Player player;
};

TEST_F(BoxColliderTest, BoundsFollowCenterScaleAndRotation) {
  BoxCollider* box = MakeBox({10, 0, 0}, {2, 4, 6}, {1, 0, 0});
  ExpectNear(box->bounds().center, {11, 0, 0});
  ExpectNear(box->bounds().size(), {2, 4, 6});

  // The scale stretches the offset as well as the size: the centre moves to 10 + 1 * 2 = 12 and
  // the width becomes 4.
  box->transform()->set_localScale({2, 1, 1});
  ExpectNear(box->bounds().center, {12, 0, 0});
  ExpectNear(box->bounds().size(), {4, 4, 6});

  // A quarter turn about z swaps the x and y extents of the world box.
  box->transform()->set_localScale({1, 1, 1});
  // Without an offset the rotation leaves the centre in place, and only the extents change.
  box->set_center({});
  box->transform()->set_rotation(engine::Quaternion::Euler(0, 0, 90));
  ExpectNear(box->bounds().size(), {4, 2, 6});
}

TEST_F(BoxColliderTest, RaycastHits) {
  // The point, normal and distance columns are read only for rows that hit. The box spans 4..6 in
  // z, so a limit of 3.9 stops short of the front face. A ray along the edge x = 1 counts as a
  // hit, and one that starts inside reports its own origin, distance 0 and a zero normal.
  struct Row {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    bool hits;
    Vector3 point, normal;
    float distance;
  };
  // A 2 x 2 x 2 box around (0, 0, 5).
  const Row rows[] = {
      {"straight on", {0, 0, 0}, {0, 0, 1}, 100, true, {0, 0, 4}, {0, 0, -1}, 4},
      {"from behind", {0, 0, 10}, {0, 0, -1}, 100, true, {0, 0, 6}, {0, 0, 1}, 4},
      {"from the side", {-5, 0.5f, 5}, {1, 0, 0}, 100, true, {-1, 0.5f, 5}, {-1, 0, 0}, 4},
      {"grazing an edge", {1, 0, 0}, {0, 0, 1}, 100, true, {1, 0, 4}, {0, 0, -1}, 4},
      {"misses beside", {1.5f, 0, 0}, {0, 0, 1}, 100, false, {}, {}, 0},
      {"points away", {0, 0, 0}, {0, 0, -1}, 100, false, {}, {}, 0},
      {"too short", {0, 0, 0}, {0, 0, 1}, 3.9f, false, {}, {}, 0},
      {"starts inside", {0, 0, 5}, {1, 0, 0}, 100, true, {0, 0, 5}, {0, 0, 0}, 0},
  };
  BoxCollider* box = MakeBox({0, 0, 5}, {2, 2, 2});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RaycastHit hit;
    // Stops the test on a mismatch, so the checks below never read a hit that was not reported.
    ASSERT_EQ(box->Raycast(Ray(row.origin, row.direction), hit, row.maxDistance), row.hits);
    if (!row.hits) continue;
    ExpectNear(hit.point, row.point);
    ExpectNear(hit.normal, row.normal);
    EXPECT_NEAR(hit.distance, row.distance, 1e-4f);
    EXPECT_EQ(hit.collider, box);
  }
}

TEST_F(BoxColliderTest, RaycastMeetsRotatedAndScaledBoxWhereItIsDrawn) {
  BoxCollider* box = MakeBox({0, 0, 10}, {1, 1, 1});
  box->transform()->set_localScale({4, 1, 1});
  RaycastHit hit;
  // x = 1.5 lies inside the box only because of its scale.
  ASSERT_TRUE(box->Raycast(Ray({1.5f, 0, 0}, {0, 0, 1}), hit, 100));
  // Depth is not scaled, so the front face is at 10 - 0.5 = 9.5.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

  // Turned a quarter about y, the long side now runs along z.
  box->transform()->set_rotation(engine::Quaternion::Euler(0, 90, 0));
  // The box now reaches only 0.5 to each side in x, so the ray that hit before passes beside it.
  EXPECT_FALSE(box->Raycast(Ray({1.5f, 0, 0}, {0, 0, 1}), hit, 100));
  ASSERT_TRUE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
  // The long half extent of 2 points at the ray: 10 - 2 = 8.
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
  // The face struck is an x face in the box's own space, so its normal must be turned back into
  // world space to come out along z.
  ExpectNear(hit.normal, {0, 0, -1});
}

TEST_F(BoxColliderTest, DisabledOrInactiveBoxIsNeverHit) {
  BoxCollider* box = MakeBox({0, 0, 5}, {2, 2, 2});
  const Ray ray({0, 0, 0}, {0, 0, 1});
  RaycastHit hit;
  // Each switch is tried alone and then restored, so the hit at the end proves that the misses
  // came from the switches and not from the ray.
  box->set_enabled(false);
  EXPECT_FALSE(box->Raycast(ray, hit, 100));
  box->set_enabled(true);
  box->gameObject()->SetActive(false);
  EXPECT_FALSE(box->Raycast(ray, hit, 100));
  box->gameObject()->SetActive(true);
  EXPECT_TRUE(box->Raycast(ray, hit, 100));
}

}  // namespace

namespace {

TEST_F(BoxColliderTest, DegenerateBoxesGiveNoFalseHits) {
  // A flattened box (a control with no depth) is still hit face on.
  BoxCollider* flat = MakeBox({0, 0, 5}, {2, 2, 0});
  RaycastHit hit;
  // Front and back faces coincide at z = 5, so the ray enters and leaves at the same distance,
  // which must still count as a hit.
  ASSERT_TRUE(flat->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);

  // An object scaled to nothing has no inside to hit, and no NaN hit either.
  BoxCollider* collapsed = MakeBox({0, 0, 5}, {2, 2, 2});
  collapsed->transform()->set_localScale({0, 1, 1});
  // Bringing the ray into the box's space would divide by the zero x scale. One ray runs within
  // the collapsed plane and the next beside it, and both must miss.
  EXPECT_FALSE(collapsed->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
  EXPECT_FALSE(collapsed->Raycast(Ray({0.5f, 0, 0}, {0, 0, 1}), hit, 100));
}

}  // namespace
