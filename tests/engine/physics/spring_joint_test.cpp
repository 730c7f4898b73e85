#include "engine/physics/spring_joint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/player.h"
#include "engine/transform.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct Rig {
  engine::SpringJoint* joint;
  engine::Rigidbody* body;
};

// A kinematic anchor at the origin and a free body at `start`, without gravity.
Rig MakeRig(const Vector3& start, float maxDistance, float damper, bool autoConfigure) {
  GameObject* anchor = GameObject::Create("anchor");
  anchor->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
  auto* joint = anchor->AddComponent<engine::SpringJoint>();
  joint->set_spring(50.0f);
  joint->set_damper(damper);
  joint->set_maxDistance(maxDistance);
  joint->set_autoConfigureConnectedAnchor(autoConfigure);
  GameObject* object = GameObject::Create("body");
  object->transform()->set_position(start);
  auto* body = object->AddComponent<engine::Rigidbody>();
  body->set_useGravity(false);
  joint->set_connectedBody(body);
  return {joint, body};
}

TEST(SpringJoint, PullsOnlyBeyondItsSlackAndDampsTheSwing) {
  struct Row {
    const char* name;
    float startX;
    float maxDistance;
    float damper;
    bool autoConfigure;
    bool moves;
  };
  const Row rows[] = {
      {"inside the slack", 0.5f, 1.0f, 0.0f, false, false},
      {"beyond it", 3.0f, 1.0f, 0.0f, false, true},
      {"connected where it lies: at rest", 3.0f, 0.0f, 0.0f, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Player player;
    const Rig rig = MakeRig({row.startX, 0, 0}, row.maxDistance, row.damper, row.autoConfigure);
    player.RunFrames(10);
    const float x = rig.body->transform()->position().x;
    if (row.moves) {
      EXPECT_LT(x, row.startX - 0.05f);
      EXPECT_LT(rig.body->velocity().x, 0.0f);
    } else {
      EXPECT_FLOAT_EQ(x, row.startX);
    }
  }
  // With a damper the body settles nearer the slack's edge after the same time.
  float swing[2] = {};
  for (int i = 0; i < 2; ++i) {
    engine::Player player;
    const Rig rig = MakeRig({3, 0, 0}, 0.0f, i == 0 ? 0.0f : 10.0f, false);
    player.RunFrames(240);
    swing[i] = std::abs(rig.body->velocity().x);
  }
  EXPECT_LT(swing[1], swing[0]);
}

TEST(SpringJoint, ALostBodyLeavesTheJointIdle) {
  engine::Player player;
  const Rig rig = MakeRig({3, 0, 0}, 0.0f, 0.0f, false);
  engine::Object::DestroyImmediate(rig.body->gameObject());
  EXPECT_EQ(rig.joint->connectedBody(), nullptr);
  player.RunFrames(5);
  EXPECT_EQ(rig.joint->WorldConnectedAnchor(), rig.joint->WorldAnchor());
}

// A body held at a point off its centre of mass swings until its centre hangs under the
// joint; held at its centre, or with its rotation frozen, it only moves.
TEST(SpringJoint, TurnsABodyPulledOffItsCentre) {
  struct Row {
    const char* name;
    Vector3 heldAt;  // in the body's space; the body starts with this point on the joint
    bool freezeRotation;
    bool turns;
  };
  const Row rows[] = {
      {"held off its centre", {-1, 0, 0}, false, true},
      {"held at its centre", {0, 0, 0}, false, false},
      {"rotation frozen", {-1, 0, 0}, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Player player;
    GameObject* anchor = GameObject::Create("anchor");
    anchor->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    auto* joint = anchor->AddComponent<engine::SpringJoint>();
    joint->set_spring(50.0f);
    joint->set_damper(5.0f);
    GameObject* object = GameObject::Create("body");
    object->transform()->set_position(Vector3(0, 0, 0) - row.heldAt);
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->set_drag(10.0f);
    body->set_angularDrag(5.0f);
    body->set_freezeRotation(row.freezeRotation);
    joint->set_connectedBody(body);
    EXPECT_EQ(joint->connectedAnchor(), row.heldAt);
    player.RunFrames(600);

    const Vector3 centre = body->worldCenterOfMass();
    // The held point hangs under the joint by the weight over the spring's strength
    // (9.81 / 50); turned, the centre hangs a unit below it, else it keeps its offset.
    const Vector3 heldPoint(0, -0.196f, 0);
    const Vector3 expected = row.turns ? heldPoint - Vector3(0, 1, 0) : heldPoint - row.heldAt;
    EXPECT_NEAR(centre.x, expected.x, 0.05f);
    EXPECT_NEAR(centre.y, expected.y, 0.05f);
    const float turned = engine::Quaternion::Angle(engine::Quaternion::identity, object->transform()->rotation());
    if (row.turns) {
      // A quarter turn about the axis out of the plane of the swing, and at rest.
      EXPECT_NEAR(turned, 90.0f, 3.0f);
      EXPECT_LT(body->angularVelocity().magnitude(), 1.0f);
    } else {
      EXPECT_FLOAT_EQ(turned, 0.0f);
    }
  }
}

}  // namespace
